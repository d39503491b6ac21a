/*
 * Fills the summary sheet and places a line chart of the summary figure below it.
 * writeSummarySheet takes its captions and lines from summarize, writes the header to row 0 and
 * one row per shift from row 1, then hands the last row to addTrendChart. The chart refers to cell
 * ranges by sheet name and column, so it depends on the column constants matching the cells
 * written.
 */
#include "rotavist/platform/figures/xlsx_summary.h"

#include "rotavist/core/base/date_serial.h"

#include "rotavist/platform/figures/shift_name.h"
#include "rotavist/platform/figures/shift_summary.h"

#include <stdexcept>

namespace rotavist::platform {

namespace {

// Zero-based positions in kSummaryFields, to be kept in step with it: shift_name is 3 and summary
// is 11. The class columns follow the twelve fixed ones, so class 1 is in column 12.
constexpr lxw_col_t kNameColumn = 3;
constexpr lxw_col_t kSummaryColumn = 11;
constexpr lxw_col_t kFirstClassColumn = kSummaryFields.size();

// lines is both the number of shifts and the index of the last data row, since the header takes
// row 0. With 3 shifts the ranges cover rows 1 to 3 and the chart starts at row 5, leaving row 4
// blank.
void addTrendChart(lxw_workbook* workbook, XlsxSheet& sheet, lxw_row_t lines) {
    lxw_chart* chart = workbook_add_chart(workbook, LXW_CHART_LINE);
    if (chart == nullptr)
        throw std::runtime_error("cannot add the summary chart");
    // No ranges are passed as formulas here; the calls below set them from row and column numbers.
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    chart_series_set_categories(series, kSummarySheet, 1, kNameColumn, lines, kNameColumn);
    chart_series_set_values(series, kSummarySheet, 1, kSummaryColumn, lines, kSummaryColumn);
    chart_series_set_name_range(series, kSummarySheet, 0, kSummaryColumn);
    chart_title_set_name(chart, "summary");
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    lxw_chart_options placement{};
    placement.x_scale = 2;
    placement.y_scale = 1.5;
    sheet.check(worksheet_insert_chart_opt(sheet.worksheet(), lines + 2, 0, chart, &placement));
}

} // namespace

void writeSummarySheet(lxw_workbook* workbook, const XlsxFormats& f, const MachineShifts& shifts,
                       const std::string& file) {
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, kSummarySheet);
    if (worksheet == nullptr)
        throw std::runtime_error("cannot add the summary sheet to '" + file + "'");
    XlsxSheet sheet(worksheet, file);
    const ShiftSummary summary = summarize(shifts);
    for (lxw_col_t c = 0; c < kSummaryFields.size(); ++c)
        sheet.text(0, c, kSummaryFields[c], f.header);
    for (int row = 1; row <= record::kRows; ++row)
        sheet.text(0, kFirstClassColumn + row - 1, classHeader(row, summary.captions[row - 1]),
                   f.header);
    worksheet_freeze_panes(worksheet, 1, 0);
    worksheet_set_column(worksheet, kNameColumn, kNameColumn, 26, nullptr);
    worksheet_set_column(worksheet, 6, 8, 11, nullptr);

    lxw_row_t r = 1;
    for (const auto& line : summary.lines) {
        const ReadShift& shift = *line.shift;
        const ShiftFigures& fig = shift.figures;
        sheet.number(r, 0, shifts.machine);
        sheet.text(r, 1, shifts.designation);
        // A shift with a key shows it as a number in both the shift and the key column. Without
        // one, the shift column takes the text and the key cell stays empty.
        if (const auto key = shiftKey(shift)) {
            sheet.number(r, 2, *key);
            sheet.number(r, 4, *key);
        } else {
            sheet.text(r, 2, shift.shift);
        }
        sheet.text(r, kNameColumn, shiftName(shift));
        sheet.text(r, 5, archiveText(shift).value_or(""));
        sheet.optionalNumber(r, 6, fig.date, f.day);
        sheet.optionalNumber(r, 7, fig.start, f.time);
        sheet.optionalNumber(r, 8, fig.end, f.time);
        sheet.number(r, 9, fig.totalSeconds);
        sheet.number(r, 10, fig.totalSeconds / date_serial::kSecondsPerDay, f.duration);
        if (fig.summaryShown && fig.summary.isNumeric())
            sheet.number(r, kSummaryColumn, fig.summary.toDouble());
        else
            sheet.text(r, kSummaryColumn, summaryText(fig, '.'));
        // A shift with a total of 0 has no shares, so its class cells stay blank instead of
        // showing 0.0%.
        for (int row = 1; row <= record::kRows; ++row)
            sheet.optionalNumber(r, kFirstClassColumn + row - 1, line.shares[row - 1], f.share);
        ++r;
    }
    // r is one past the last row written, hence the minus 1.
    addTrendChart(workbook, sheet, r - 1);
}

} // namespace rotavist::platform
