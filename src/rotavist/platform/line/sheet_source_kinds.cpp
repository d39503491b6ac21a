/*
 * Holds the process's table of sheet source makers by name, guarded by one mutex. The files kind
 * is never in the table: adding it is refused, looking it up gives an empty function, and the list
 * of names puts it in front itself.
 */
#include "rotavist/platform/line/sheet_source_kinds.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace rotavist::platform {
namespace {

struct Kinds {
    std::mutex mutex;
    std::map<std::string, SheetSourceKind> byName;
};

Kinds& kinds() {
    // Built on first use, so a kind may be added even during static initialisation.
    static Kinds all;
    return all;
}

} // namespace

void addSheetSourceKind(const std::string& name, SheetSourceKind make) {
    if (name == kFileSheetSources || name.empty() || !make)
        throw std::invalid_argument("a sheet source kind needs a name other than '" +
                                    std::string(kFileSheetSources) + "' and a maker");
    const std::lock_guard lock(kinds().mutex);
    kinds().byName[name] = std::move(make);
}

SheetSourceKind findSheetSourceKind(const std::string& name) {
    const std::lock_guard lock(kinds().mutex);
    const auto it = kinds().byName.find(name);
    // Returns a copy, so the caller runs the maker without holding the lock.
    return it == kinds().byName.end() ? SheetSourceKind() : it->second;
}

std::vector<std::string> sheetSourceKindNames() {
    std::vector<std::string> names{kFileSheetSources};
    const std::lock_guard lock(kinds().mutex);
    for (const auto& [name, make] : kinds().byName)
        names.push_back(name);
    return names;
}

} // namespace rotavist::platform
