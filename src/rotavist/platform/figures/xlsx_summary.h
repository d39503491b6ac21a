// The summary sheet of a workbook: one line per shift, oldest first, and a native line chart
// of the summary figure over the shifts.
#pragma once

#include "rotavist/platform/figures/export_fields.h"
#include "rotavist/platform/figures/xlsx_sheet.h"

#include <string>

namespace rotavist::platform {

inline constexpr const char* kSummarySheet = "Summary";

// Adds the sheet as the workbook's next one. Throws std::runtime_error naming file.
void writeSummarySheet(lxw_workbook* workbook, const XlsxFormats& formats,
                       const MachineShifts& shifts, const std::string& file);

} // namespace rotavist::platform
