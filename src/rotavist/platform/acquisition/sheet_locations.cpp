/*
 * Maps a link's source part to a sheet's path. archivedShiftName decides between the two kinds of
 * source part, and both sourcePartMachine and sheetPath build on its answer, where an empty name
 * means a current shift. matchFileName is a separate step that looks on disk; the others work on
 * text alone, apart from asking for the archive folder.
 */
#include "rotavist/platform/acquisition/sheet_locations.h"

#include "rotavist/platform/acquisition/link_text.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace rotavist::platform {

namespace {

constexpr std::string_view kArchiveOpening = "_F(";

// Folds A to Z only, whatever the locale; other letters must match exactly.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

// Wraps the fixed folder in a function, so sheetPath asks for it in the same way as for a
// configured one.
SheetLocations::SheetLocations(std::filesystem::path data, std::filesystem::path archive)
    : dataDir(std::move(data)), archiveDir([archive = std::move(archive)] { return archive; }) {}

SheetLocations::SheetLocations(std::filesystem::path data, ArchiveFolder archive)
    : dataDir(std::move(data)), archiveDir(std::move(archive)) {}

std::string archivedShiftName(const std::string& source) {
    checkPlainFileName(source, "Source part " + quotedText(source));
    const std::size_t opening = source.find(kArchiveOpening);
    if (opening == std::string::npos || source.back() != ')') {
        return {};
    }
    const std::size_t start = opening + kArchiveOpening.size();
    // For "M1_F(0412)" the opening is at 2, start is 5 and the length 10 - 1 - 5 = 4, giving
    // "0412".
    const std::string name = source.substr(start, source.size() - 1 - start);
    checkPlainFileName(name, "The archived shift " + quotedText(name) + " of source part " +
                                 quotedText(source));
    return name;
}

std::string sourcePartMachine(const std::string& source) {
    // An archived name may hold "_" itself, so the last one would cut "M1_F(a_b)" inside the name.
    // Without any "_", end is npos and the whole source part is returned.
    const std::size_t end =
        archivedShiftName(source).empty() ? source.rfind('_') : source.find(kArchiveOpening);
    return source.substr(0, end);
}

std::filesystem::path sheetPath(const SheetLocations& locations, const std::string& source) {
    const std::string archived = archivedShiftName(source);
    if (!archived.empty()) {
        return locations.archiveDir() / (archived + ".csv");
    }
    return locations.dataDir / (source + ".csv");
}

std::filesystem::path matchFileName(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        return path;
    }
    const std::string wanted = path.filename().string();
    const std::filesystem::path directory =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // A directory that cannot be listed sets error, which skips the loop and leaves the path as it
    // was.
    std::filesystem::directory_iterator entries(directory, error);
    for (const std::filesystem::directory_iterator end; !error && entries != end;
         entries.increment(error)) {
        if (sameIgnoringCase(entries->path().filename().string(), wanted)) {
            // Built on the original parent, so a bare file name comes back without "./".
            return path.parent_path() / entries->path().filename();
        }
    }
    return path;
}

} // namespace rotavist::platform
