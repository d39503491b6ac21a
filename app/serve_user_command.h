// `rotavist serve-user NAME`: a line of `serve`'s users file, the password read from standard
// input (never the command line), hashed with yescrypt.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace rotavist::app {

struct ServeUserArguments {
    std::string name;
};

void addServeUserCommand(CLI::App& app, ServeUserArguments& arguments, int& status);

} // namespace rotavist::app
