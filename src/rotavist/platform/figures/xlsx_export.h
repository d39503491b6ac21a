// The export as an Excel workbook: one worksheet per shift, the fields of the long form as
// columns, with typed cells (dates, times and durations as time values, shares as numbers in
// percent shown with a "%", counts as numbers). With the summary, a sheet "Summary" comes
// first: one line per shift and a line chart of the summary figure over the shifts.
#pragma once

#include "rotavist/platform/figures/export_fields.h"

#include <filesystem>

namespace rotavist::platform {

// Writes the workbook to file (created or overwritten). Throws std::runtime_error naming the
// file and what went wrong.
void xlsxExport(const MachineShifts& shifts, const std::filesystem::path& file,
                bool withSummary = false);

// The worksheet's name for a shift: "Shift 3", or "2020-12-26 shift 02" for an archived one.
std::string worksheetName(const std::string& shift);

} // namespace rotavist::platform
