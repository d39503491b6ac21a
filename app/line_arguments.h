// The options every command that runs the control shares: --line and --set.
#pragma once

#include "rotavist/platform/line/line_host.h"
#include "rotavist/platform/line/operator_action.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace rotavist::app {

struct LineArguments {
    std::string line;
    std::vector<std::string> sets;    // NAME=JSON
    std::vector<std::string> actions; // --do

    void addLineOption(CLI::App& command);
    void addSetOption(CLI::App& command);
    void addDoOption(CLI::App& command);

    // Throws std::invalid_argument naming the malformed --set or --do.
    platform::LineOptions lineOptions() const;
    std::vector<platform::OperatorAction> operatorActions() const;
};

// The exit status of a command given bad input: a missing line, a malformed option.
constexpr int kBadInput = 2;

} // namespace rotavist::app
