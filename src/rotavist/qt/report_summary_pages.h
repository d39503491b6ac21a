// The first pages of a report of several shifts: the table of one line per shift (name,
// total, summary figure, each class's share), then a page with the trend of the summary figure
// over the shifts and a stacked chart of the classes' shares, with the classes' legend.
#pragma once

#include "rotavist/platform/figures/shift_summary.h"
#include "rotavist/qt/report_canvas.h"
#include "rotavist/qt/report_shift_page.h"

#include <vector>

namespace rotavist::qt {

// The summary's lines on each table page.
inline constexpr std::size_t kSummaryLinesPerPage = 38;

// The pages the summary of that many shifts takes: none for one shift.
int summaryPageCount(std::size_t shifts);

struct SummaryPages {
    std::string lineName;
    platform::MachineShifts shifts; // in the report's order
};

// Draws page `index` (0 .. summaryPageCount - 1) of the summary.
void drawSummaryPage(ReportCanvas& canvas, const SummaryPages& summary,
                     const platform::ShiftSummary& lines, int index);

} // namespace rotavist::qt
