// The options every command that runs the control shares: --line, --set, --mqtt and --station.
#pragma once

#include "bundled_sample.h"

#include "rotavist/platform/line/line_host.h"
#include "rotavist/platform/line/operator_action.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace rotavist::app {

// Whether a command writes into its line (a panel's log, the line simulator's sheets) or only
// looks at it.
enum class LineAccess { Looking, Writing };

struct LineArguments {
    std::string line;                 // empty: the bundled sample
    std::vector<std::string> sets;    // NAME=JSON
    std::vector<std::string> actions; // --do
    std::string mqtt;
    std::string station;

    void addLineOption(CLI::App& command);
    void addSetOption(CLI::App& command);
    void addDoOption(CLI::App& command);
    void addBrokerOptions(CLI::App& command);

    // Throws std::invalid_argument naming the malformed --set or --do. A command that only
    // looks reads the bundled sample line where it is; for one that writes it is copied first
    // (by default or named), and the copy lives as long as these arguments.
    platform::LineOptions lineOptions(LineAccess access) const;
    // Whether the line is the bundled sample.
    bool onBundledSample() const;
    std::vector<platform::OperatorAction> operatorActions() const;

private:
    mutable std::shared_ptr<LineCopy> m_copy;
};

// The exit status of a command given bad input: a missing line, a malformed option.
constexpr int kBadInput = 2;

} // namespace rotavist::app
