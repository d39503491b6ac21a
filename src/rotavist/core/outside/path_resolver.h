// Turns a file name as the control gives it (a relative name such as "Rotavist\Rotavist.ini")
// into the path to open.
#pragma once

#include <string>

namespace rotavist {

class PathResolver {
public:
    virtual ~PathResolver() = default;
    // Throws Failure for a name it cannot resolve or that would leave its root.
    virtual std::string ResolvePath(const std::string& name) = 0;
};

} // namespace rotavist
