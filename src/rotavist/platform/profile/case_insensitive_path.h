// Windows names on a Linux disk: splitting a relative Windows name into its components and
// finding each component on disk without regard to case, as Windows would.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rotavist::platform {

// The components of a relative name, or why it cannot be one.
struct RelativeName {
    enum class Problem { None, Empty, BadCharacter, LeavesRoot };
    std::vector<std::string> components;
    Problem problem = Problem::None;
};

// Splits at `\` and `/`, drops empty and "." components and folds "..", as Windows does.
// Refuses control characters and the characters Windows forbids in file names (<>:"|?*), a
// ".." that would climb above the start, and a name with no component at all.
RelativeName splitRelativeName(std::string_view name);

// ASCII letters compare without regard to case; every other byte compares exactly, since file
// names on the disk are UTF-8 while the control's texts are 8-bit.
bool equalsNoCase(std::string_view a, std::string_view b);

// root joined with the components, each one spelled as it exists on disk: an exact match
// first, else the smallest name that matches without regard to case. From the first component
// that does not exist on, the given spelling is kept. Never throws for a missing or
// unreadable directory.
std::filesystem::path findCaseInsensitive(const std::filesystem::path& root,
                                          const std::vector<std::string>& components);

// False when path, with its links resolved as far as it exists, lies outside root with root's
// own links resolved: a link below root that leads out of it. A root that is itself a link
// (a drive folder on another disk) is its target. True when the disk cannot tell.
bool staysBelow(const std::filesystem::path& root, const std::filesystem::path& path);

// The text with control characters written as \xHH, for messages that name a bad input.
std::string printableName(std::string_view name);

} // namespace rotavist::platform
