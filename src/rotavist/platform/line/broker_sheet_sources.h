// The sheets the plant's broker holds, as a line's one kind of sheet source: each object
// subscribes to its sheet's topic; the shift selection reads the times held as the sheets
// arrived; export and report ask the broker for its archived sheets afresh.
#pragma once

#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/line/held_shift_times.h"
#include "rotavist/platform/line/sheet_sources.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rotavist::platform {

class BrokerSheetSources : public SheetSources {
public:
    // The loop, the connection and the held times must outlive the sources and every source
    // they make. archive() waits up to archiveBound for the broker's archived sheets.
    BrokerSheetSources(EventLoop& loop, BrokerConnection& broker, const HeldShiftTimes& held,
                       std::chrono::milliseconds archiveBound);

    std::unique_ptr<SheetSource> create() override;
    // The topic. Throws Failure 5 for a source part that is no plain file name.
    std::string where(const std::string& sourcePart) const override;
    ShiftTimes shiftTimes(const std::string& sheet) const override;
    ArchiveContents archive() override;
    // The archived sheets held, and what may make them out of date.
    std::optional<ArchiveListing> listArchive(std::string_view machineName,
                                              int dateFormat) override;

private:
    EventLoop& m_loop;
    BrokerConnection& m_broker;
    const HeldShiftTimes& m_held;
    std::chrono::milliseconds m_archiveBound;
};

} // namespace rotavist::platform
