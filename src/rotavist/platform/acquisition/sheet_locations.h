// Where the sheets of a line live, and which file a link's source part names: a current
// shift's sheet in the data directory, an archived shift ("<topic>_F(<name>)") in the archive.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace rotavist::platform {

struct SheetLocations {
    // The archive folder, asked for only when an archived sheet is wanted; it throws Failure
    // when the configured folder cannot be used, which then fails only that sheet.
    using ArchiveFolder = std::function<std::filesystem::path()>;

    SheetLocations(std::filesystem::path data, std::filesystem::path archive);
    SheetLocations(std::filesystem::path data, ArchiveFolder archive);

    std::filesystem::path dataDir;
    ArchiveFolder archiveDir;
};

// The name of the archived shift a source part "<topic>_F(<name>)" names, or empty for a current
// shift's source part. Throws Failure 5 when the source part or the name is no plain file name.
std::string archivedShiftName(const std::string& source);
// The machine's Topic a source part starts with: what comes before "_F(" of an archived shift,
// before the last "_" of a current one ("<Topic>_<shift>d"), or all of it. Throws as
// archivedShiftName does.
std::string sourcePartMachine(const std::string& source);

// "<archiveDir>/<name>.csv" for "<topic>_F(<name>)", else "<dataDir>/<source>.csv". Throws
// Failure 5 when the source part or the archived shift's name is no plain file name, and the
// archive folder's failure for an archived shift.
std::filesystem::path sheetPath(const SheetLocations& locations, const std::string& source);

// The file itself when it exists, else a file of its directory whose name differs only in
// case (as the Windows line names them), else path unchanged. Never throws.
std::filesystem::path matchFileName(const std::filesystem::path& path);

} // namespace rotavist::platform
