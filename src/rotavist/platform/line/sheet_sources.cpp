/*
 * Builds the default archive listing from the kind's own archive sheets and adds the problems met
 * while collecting them.
 */
#include "rotavist/platform/line/sheet_sources.h"

#include <utility>

namespace rotavist::platform {

std::optional<ArchiveListing> SheetSources::listArchive(std::string_view machineName,
                                                        int dateFormat) {
    ArchiveContents contents = archive();
    ArchiveListing listing = listArchivedShifts(contents.sheets, machineName, dateFormat);
    for (const std::string& problem : contents.problems) {
        // Problems "a" and "b" give "a; b"; the status gets a separator before each.
        listing.problem += (listing.problem.empty() ? "" : "; ") + problem;
        listing.status += "; " + problem;
    }
    return listing;
}

} // namespace rotavist::platform
