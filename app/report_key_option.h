// `--report-key N` of the window commands: footer key N writes the shown shift's PDF report.
#pragma once

#include <CLI/CLI.hpp>

namespace rotavist::app {

void addReportKeyOption(CLI::App& command, int& key);

} // namespace rotavist::app
