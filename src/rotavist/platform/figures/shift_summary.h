// The short form of an export and the report's first pages: one line per shift with its name,
// date, times, total, summary figure and the share of each of the eight speed classes. A class
// keeps its column in every shift, keyed by row number, its caption the most recent shift's.
#pragma once

#include "rotavist/core/control/shift_record.h"
#include "rotavist/platform/figures/export_fields.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace rotavist::platform {

inline constexpr std::array<const char*, 12> kSummaryFields = {
    "machine", "designation", "shift", "shift_name", "shift_key", "archive",
    "date",    "start",       "end",   "total_s",    "total",     "summary"};

using ClassShares = std::array<std::optional<double>, record::kRows>;

struct SummaryLine {
    const ReadShift* shift = nullptr;
    // Each row's share of the total rounded to one decimal: 0 for a row without time, none
    // when the shift's total is 0.
    ClassShares shares;
};

struct ShiftSummary {
    // Row r's caption (index r - 1): the most recent shift's that shows the row, else the
    // newest other's, else empty.
    std::array<std::string, record::kRows> captions;
    std::vector<SummaryLine> lines; // oldest first, as a trend reads
};

// Points into shifts, which must outlive it. Never throws but for lack of memory.
ShiftSummary summarize(const MachineShifts& shifts);

// A class column's header: "3 0-50 /min", or "3" for a row without a caption.
std::string classHeader(int row, const std::string& caption);

} // namespace rotavist::platform
