// The dates and times of the sheets the plant's broker holds, current and archived, kept as each
// retained sheet arrives on the loop. The shift selection reads them at once: waiting for the
// broker inside a procedure of the control would hand the broker's messages to the control's
// other objects midway, and would stall the panel while the broker is gone. Bounded: at most
// mostSheets topics, each with its times or why there are none, never the sheet itself.
#pragma once

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/components/shift_select_component.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rotavist::platform {

class HeldShiftTimes {
public:
    static constexpr std::size_t kMostSheets = 20000;
    // Longer topics name no sheet a file could have held; they are not kept.
    static constexpr std::size_t kLongestTopic = 1024;

    // Subscribes to "<prefix>/sheet/+" and "<prefix>/archive/+"; the connection must outlive
    // the object. Made before the connection settles, its retained sheets come within that.
    explicit HeldShiftTimes(BrokerConnection& broker, std::size_t mostSheets = kMostSheets);
    ~HeldShiftTimes();
    HeldShiftTimes(const HeldShiftTimes&) = delete;
    HeldShiftTimes& operator=(const HeldShiftTimes&) = delete;

    // The date and times of the sheet on the topic. Throws Failure 53 when the broker holds
    // none (or it was not kept), 5 when it cannot be parsed or is larger than a sheet may be,
    // 13 when B7 holds no date or B8/C8 no time.
    ShiftTimes times(const std::string& topic) const;

    struct Archived {
        std::string name; // decoded, as the archive's file was named without ".csv"
        std::string topic;
    };
    // The archived sheets the broker holds, by name.
    std::vector<Archived> archived() const;
    // What may make the names or times out of date or short (the broker gone, more sheets than
    // are kept), or empty.
    std::string problem() const;

private:
    struct Held {
        std::size_t hash = 0; // of the payload, so a sheet sent again is not parsed again
        std::optional<ShiftTimes> times;
        std::optional<Failure> failure;
    };

    void onMessage(const BrokerConnection::Message& message);

    BrokerConnection& m_broker;
    std::size_t m_mostSheets;
    std::string m_archiveBase;
    BrokerConnection::Id m_sheets = 0;
    BrokerConnection::Id m_archive = 0;
    std::map<std::string, Held> m_held; // by topic
    bool m_full = false;                // a sheet was not kept
};

} // namespace rotavist::platform
