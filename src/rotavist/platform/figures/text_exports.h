// The text forms of an export: CSV as RFC 4180 has it (UTF-8, a header line, CR LF) and JSON
// as one array of records.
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

} // namespace rotavist::platform
