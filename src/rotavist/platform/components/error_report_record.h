// One error report as the error-message component received it, for whoever watches the
// reports (the scripted view prints them, tests check them).
#pragma once

#include <string>

namespace rotavist::platform {

struct ErrorReport {
    double number = 0;
    std::string description;
    std::string source;
    std::string procedure;
    bool first = false;
};

} // namespace rotavist::platform
