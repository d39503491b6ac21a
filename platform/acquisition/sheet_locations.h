// Where the sheets of a line live, and which file a link's source part names: a current
// shift's sheet in the data directory, an archived shift ("<topic>_F(<name>)") in the archive.
#pragma once

#include <filesystem>
#include <string>

namespace rotavist::platform {

struct SheetLocations {
    std::filesystem::path dataDir;
    std::filesystem::path archiveDir;
};

// "<archiveDir>/<name>.csv" for "<topic>_F(<name>)", else "<dataDir>/<source>.csv". Throws
// Failure 5 when the source part or the archived shift's name is no plain file name.
std::filesystem::path sheetPath(const SheetLocations& locations, const std::string& source);

// The file itself when it exists, else a file of its directory whose name differs only in
// case (as the Windows line names them), else path unchanged. Never throws.
std::filesystem::path matchFileName(const std::filesystem::path& path);

} // namespace rotavist::platform
