// `rotavist check`: a line's configuration faults, grouped by file with errors apart from
// warnings, or as JSON; the exit status says the worst found.
#pragma once

#include "line_arguments.h"

namespace rotavist::app {

struct CheckArguments : LineArguments {
    bool json = false;
};

// Exit statuses: nothing found, warnings only, an error (also: the line cannot be read).
constexpr int kCheckClean = 0;
constexpr int kCheckWarnings = 1;
constexpr int kCheckErrors = 2;

void addCheckCommand(CLI::App& app, CheckArguments& arguments, int& status);

} // namespace rotavist::app
