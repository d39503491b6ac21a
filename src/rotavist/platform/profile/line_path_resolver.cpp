/*
 * Turns a relative name into a path under the components folder, or throws kPathNotFound. The
 * tests go from the bare text to its split components and last to the path found on disk, since a
 * link that leads out shows only there.
 */
#include "rotavist/platform/profile/line_path_resolver.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/profile/case_insensitive_path.h"

namespace rotavist::platform {

namespace {

// Never returns, so the cases in ResolvePath that end in this call need no break.
[[noreturn]] void refuse(const std::string& name, std::string_view why) {
    throw Failure(err::kPathNotFound, "Path '" + printableName(name) + "' " + std::string(why));
}

bool looksLikeDrive(const std::string& name) {
    // A letter and a colon are enough, so C:x.ini is refused like C:\x.ini.
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

} // namespace

std::string LinePathResolver::ResolvePath(const std::string& name) {
    if (name.empty())
        refuse(name, "names no file");
    if (name.front() == '\\' || name.front() == '/' || looksLikeDrive(name))
        refuse(name, "leaves the components folder");
    const RelativeName relative = splitRelativeName(name);
    switch (relative.problem) {
    case RelativeName::Problem::LeavesRoot:
        refuse(name, "leaves the components folder");
    case RelativeName::Problem::BadCharacter:
        refuse(name, "contains a character not allowed in a file name");
    case RelativeName::Problem::Empty:
        refuse(name, "names no file");
    case RelativeName::Problem::None:
        break;
    }
    const auto path = findCaseInsensitive(m_componentsDir, relative.components);
    if (!staysBelow(m_componentsDir, path))
        refuse(name, "leaves the components folder");
    return path.string();
}

} // namespace rotavist::platform
