/*
 * Maps a full Windows path in steps that build on each other: the drive prefix is checked, the
 * rest is split, the drive's folder is found and then the components below it. The link check
 * comes last because it needs the path as spelled on disk. Each refusal leaves through refuse() as
 * a Failure.
 */
#include "rotavist/platform/profile/drive_map.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/profile/case_insensitive_path.h"

#include <string>
#include <vector>

namespace rotavist::platform {

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Being noreturn, it lets the cases in map() stand without a break.
[[noreturn]] void refuse(std::string_view path, std::string_view why) {
    throw Failure(err::kPathNotFound, standardDescription(err::kPathNotFound) + ": '" +
                                          printableName(path) + "' " + std::string(why));
}

} // namespace

std::filesystem::path DriveMap::map(std::string_view windowsPath) const {
    if (windowsPath.size() >= 2 && isSeparator(windowsPath[0]) && isSeparator(windowsPath[1]))
        refuse(windowsPath, "is a network path");
    // "C:name" is relative to the drive's current directory, which a line does not have.
    if (windowsPath.size() < 3 || !isLetter(windowsPath[0]) || windowsPath[1] != ':' ||
        !isSeparator(windowsPath[2]))
        refuse(windowsPath, "is not a full path with a drive letter");

    const RelativeName rest = splitRelativeName(windowsPath.substr(3));
    switch (rest.problem) {
    case RelativeName::Problem::BadCharacter:
        refuse(windowsPath, "contains a character not allowed in a file name");
    case RelativeName::Problem::LeavesRoot:
        refuse(windowsPath, "leaves the root of its drive");
    // No component is no error here: `C:\` maps to the drive's folder itself.
    case RelativeName::Problem::Empty:
    case RelativeName::Problem::None:
        break;
    }
    // The first character is known to be a letter, so setting bit 0x20 makes it lower case: 'C'
    // (0x43) becomes 'c' (0x63).
    const auto drive = findCaseInsensitive(
        m_drivesDir, {std::string(1, static_cast<char>(windowsPath[0] | 0x20))});
    auto path = findCaseInsensitive(drive, rest.components);
    if (!staysBelow(drive, path))
        refuse(windowsPath, "leaves the root of its drive");
    return path;
}

} // namespace rotavist::platform
