// The line's sheet files: a current shift's sheet in the data folder, an archived one in the
// archive folder. Sources made here read a file they both serve once per change.
#pragma once

#include "rotavist/platform/acquisition/shared_sheets.h"
#include "rotavist/platform/acquisition/sheet_locations.h"
#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/line/sheet_sources.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rotavist::platform {

class FileSheetSources : public SheetSources {
public:
    // The loop must outlive the sources and every source they make.
    FileSheetSources(EventLoop& loop, SheetLocations locations, std::chrono::milliseconds settle);

    std::unique_ptr<SheetSource> create() override;
    // The file, in the letter case the folder has it in when it exists. Throws Failure 5 for a
    // source part that is no plain file name, and the archive folder's failure for an archived
    // shift.
    std::string where(const std::string& sourcePart) const override;
    ShiftTimes shiftTimes(const std::string& sheet) const override;
    // The files of the archive folder.
    ArchiveContents archive() override;
    // None: the selection lists the folder the control names to it.
    std::optional<ArchiveListing> listArchive(std::string_view machineName,
                                              int dateFormat) override;

private:
    EventLoop& m_loop;
    SheetLocations m_locations;
    std::chrono::milliseconds m_settle;
    std::shared_ptr<SharedSheets> m_sheets = std::make_shared<SharedSheets>();
};

} // namespace rotavist::platform
