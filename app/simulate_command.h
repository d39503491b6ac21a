// `rotavist simulate`: the line simulator alone, as a separate data-logger process.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace rotavist::app {

struct SimulateArguments {
    std::string line;
    int intervalMs = 3000;
    std::string mqtt; // also publish the line's sheets on this broker
};

void addSimulateCommand(CLI::App& app, SimulateArguments& arguments, int& status);

} // namespace rotavist::app
