// `rotavist show`: the control headless on a line, scripted operator actions, and what it
// shows as a text table or as JSON.
#pragma once

#include "line_arguments.h"

namespace rotavist::app {

struct ShowArguments : LineArguments {
    bool json = false;
    std::string log; // --log FILE: the log lines in a file as well as on standard error
};

void addShowCommand(CLI::App& app, ShowArguments& arguments, int& status);

} // namespace rotavist::app
