// `rotavist demo` and `rotavist snapshot`: the control in a Qt window, or one frame of it.
#pragma once

#include "line_arguments.h"

#include <CLI/CLI.hpp>

#include <string>

namespace rotavist::app {

struct WindowArguments {
    LineArguments demoLine;
    bool simulate = false;
    bool noSimulate = false;
    int intervalMs = 3000;
    bool fit = false;
    int reportKey = 0;
    LineArguments snapshotLine;
    std::string out;
    std::string format; // the image format; by out's extension when empty
};

void addWindowCommands(CLI::App& app, WindowArguments& arguments, int& argc, char** argv,
                       int& status);

} // namespace rotavist::app
