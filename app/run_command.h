// `rotavist run`: the control in a window on a line, for production.
#pragma once

#include "line_arguments.h"

#include <CLI/CLI.hpp>

#include <string>

namespace rotavist::app {

struct RunArguments {
    LineArguments line;
    bool fullscreen = false;
    bool hideCursor = false;
    int screen = -1;
    std::string screenshot;
    int reportKey = 0;
};

void addRunCommand(CLI::App& app, RunArguments& arguments, int& argc, char** argv, int& status);

} // namespace rotavist::app
