// The trend page's downloads of a range: the export's CSV and xlsx, made in memory or in a
// private temporary folder that is removed at once, never in the line.
#pragma once

#include "rotavist/platform/figures/shift_export.h"
#include "rotavist/web/views/site.h"

#include <string>

namespace rotavist::web {

// "attachment; filename=\"<name>\"", the name kept to letters, digits, '.', '-' and '_'.
std::string attachment(const std::string& name);

Reply csvDownload(const platform::MachineShifts& shifts, const std::string& fileName);
// Throws std::runtime_error when the workbook cannot be written.
Reply xlsxDownload(const platform::MachineShifts& shifts, const std::string& fileName);

} // namespace rotavist::web
