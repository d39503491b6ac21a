// The text forms of an export: CSV as RFC 4180 has it (UTF-8, a header line, CR LF) and JSON,
// of the long form (one record per shown row, a JSON array) and of the summary (one line per
// shift; in JSON an object with the classes' captions and the shifts).
#pragma once

#include "rotavist/platform/figures/export_fields.h"

#include <string>

namespace rotavist::platform {

struct CsvStyle {
    char delimiter = ',';
    char decimalPoint = '.'; // ',' for spreadsheets set to a comma locale
};

std::string csvExport(const MachineShifts& shifts, const CsvStyle& style);
std::string jsonExport(const MachineShifts& shifts);
std::string csvSummary(const MachineShifts& shifts, const CsvStyle& style);
std::string jsonSummary(const MachineShifts& shifts);

} // namespace rotavist::platform
