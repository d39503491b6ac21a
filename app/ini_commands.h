// `rotavist ini-string` and `rotavist ini-int`: one profile look-up on a line's drives, as the
// control's start-up makes it, for integrators checking a configuration.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace rotavist::app {

struct IniArguments {
    std::string line; // empty: the bundled sample
    std::string file;
    std::string section;
    std::string entry;
    std::string defaultText;
    int defaultNumber = 0;
};

struct IniCommands {
    IniArguments text;
    IniArguments number;
};

void addIniCommands(CLI::App& app, IniCommands& commands, int& status);

} // namespace rotavist::app
