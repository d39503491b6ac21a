// `rotavist report`: a printable PDF of a machine's shifts: for several shifts a summary first,
// then one A4 page per shift.
#pragma once

#include "shift_choice_arguments.h"

#include <CLI/CLI.hpp>

#include <string>

namespace rotavist::app {

struct ReportArguments : ShiftChoiceArguments {
    std::string out;
    bool withPanel = false;
    bool allowSkipped = false;
};

// Exit statuses as export's: 0 all reported, 1 some shifts skipped (0 with --allow-skipped),
// 2 bad usage, nothing reported or a file that cannot be written.
void addReportCommand(CLI::App& app, ReportArguments& arguments, int& argc, char** argv,
                      int& status);

} // namespace rotavist::app
