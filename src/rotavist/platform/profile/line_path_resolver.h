// The path resolver of a line: relative names such as "Rotavist\Rotavist.ini" become paths
// below the line's components folder, each component found without regard to case.
#pragma once

#include "rotavist/core/outside/path_resolver.h"

#include <filesystem>
#include <string>

namespace rotavist::platform {

class LinePathResolver : public PathResolver {
public:
    explicit LinePathResolver(std::filesystem::path componentsDir)
        : m_componentsDir(std::move(componentsDir)) {}

    const std::filesystem::path& componentsDir() const { return m_componentsDir; }

    // The path of the file below the components folder, whether or not it exists. Throws
    // Failure 76 "Path '<name>' leaves the components folder" for an absolute name, a drive,
    // a ".." that climbs out or a link that leads out, and Failure 76 for an empty name or a name
    // with control characters or characters Windows does not allow in file names.
    std::string ResolvePath(const std::string& name) override;

private:
    std::filesystem::path m_componentsDir;
};

} // namespace rotavist::platform
