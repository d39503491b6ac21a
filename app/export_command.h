// `rotavist export`: a machine's shift figures as CSV, JSON or an Excel workbook, on standard
// output or into a file that is replaced only once the export is whole.
#pragma once

#include "shift_choice_arguments.h"

#include <CLI/CLI.hpp>

#include <string>

namespace rotavist::app {

struct ExportArguments : ShiftChoiceArguments {
    std::string format;
    std::string out;
    std::string delimiter = ",";
    bool decimalComma = false;
    bool summary = false;
    bool allowSkipped = false;
};

// Exit statuses: 0 all exported, 1 some shifts or files skipped (0 with --allow-skipped),
// 2 bad usage or nothing exported.
void addExportCommand(CLI::App& app, ExportArguments& arguments, int& status);

} // namespace rotavist::app
