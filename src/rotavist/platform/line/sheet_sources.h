// One kind of sheet source for a whole line (its files, a broker's topics, what an embedding
// plugs in): it makes the source of each data-acquisition object and answers what readers
// outside those objects ask of its kind: where a sheet is, the times the shift selection labels
// a sheet with, and the archived sheets it holds. The line platform owns one, chosen from its
// settings; every reader asks it.
#pragma once

#include "rotavist/platform/acquisition/sheet_source.h"
#include "rotavist/platform/components/archive_listing.h"
#include "rotavist/platform/components/shift_select_component.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rotavist::platform {

// The archived sheets a kind holds, for readers outside the control (they may wait for them).
struct ArchiveContents {
    std::vector<ArchivedSheet> sheets;
    // Why the list may be short (an archive folder that cannot be read, ...).
    std::vector<std::string> problems;
};

class SheetSources {
public:
    virtual ~SheetSources() = default;

    // The source of one data-acquisition object, not watching. Never throws but for lack of
    // memory.
    virtual std::unique_ptr<SheetSource> create() = 0;
    // Where the source part's sheet is, as messages name it: a file, a topic. Throws Failure 5
    // saying why when the source part names nothing this kind serves.
    virtual std::string where(const std::string& sourcePart) const = 0;
    // The date and times of the sheet `where` named, for the shift selection. Never waits: it
    // runs inside a procedure of the control. Throws the Failure that says why there are none.
    virtual ShiftTimes shiftTimes(const std::string& sheet) const = 0;
    // The archived sheets, for export and report. Never throws but for lack of memory.
    virtual ArchiveContents archive() = 0;
    // The machine's archived shifts as the shift selection offers them, never waiting; none
    // when the selection lists the archive folder the control names to it (the line's files).
    // By default the archive's sheets, labelled by shiftTimes.
    virtual std::optional<ArchiveListing> listArchive(std::string_view machineName, int dateFormat);
};

} // namespace rotavist::platform
