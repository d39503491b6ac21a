/*
 * Writes a machine's shifts to an Excel file through libxlsxwriter. xlsxExport creates the
 * workbook and its formats, adds the summary sheet if asked, then has writeShift add one sheet per
 * shift; tabs appear in the order they are added. The cells are gathered first, and the file
 * itself is put together when the workbook is closed, so write errors may show only there.
 */
#include "rotavist/platform/figures/xlsx_export.h"

#include "rotavist/core/base/date_serial.h"

#include "rotavist/platform/figures/shift_name.h"
#include "rotavist/platform/figures/xlsx_sheet.h"
#include "rotavist/platform/figures/xlsx_summary.h"

#include <memory>
#include <stdexcept>

namespace rotavist::platform {

namespace {

void writeShift(lxw_workbook* workbook, const XlsxFormats& f, const MachineShifts& shifts,
                const ReadShift& shift, const std::string& file) {
    // The library returns null for a name it rejects, such as one already used in the workbook, so
    // two shifts with the same text end in the exception below.
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, worksheetName(shift.shift).c_str());
    if (worksheet == nullptr)
        throw std::runtime_error("cannot add the worksheet of shift " + shift.shift + " to '" +
                                 file + "'");
    XlsxSheet sheet(worksheet, file);
    for (lxw_col_t c = 0; c < kExportFields.size(); ++c)
        sheet.text(0, c, kExportFields[c], f.header);
    worksheet_freeze_panes(worksheet, 1, 0);
    // Column 7 holds the caption; columns 3 to 5 hold date, start and end. Columns count from 0,
    // as in kExportFields.
    worksheet_set_column(worksheet, 7, 7, 28, nullptr);
    worksheet_set_column(worksheet, 3, 5, 11, nullptr);

    const ShiftFigures& fig = shift.figures;
    lxw_row_t r = 1;
    for (const auto& row : fig.rows) {
        sheet.number(r, 0, shifts.machine);
        sheet.text(r, 1, shifts.designation);
        if (shift.shift.size() == 1)
            sheet.number(r, 2, shift.shift[0] - '0');
        else
            sheet.text(r, 2, shift.shift);
        sheet.optionalNumber(r, 3, fig.date, f.day);
        sheet.optionalNumber(r, 4, fig.start, f.time);
        sheet.optionalNumber(r, 5, fig.end, f.time);
        sheet.number(r, 6, row.row);
        sheet.text(r, 7, row.caption);
        sheet.number(r, 8, row.seconds);
        // Excel counts time in days, so six hours are stored as 0.25 and the cell format turns
        // that back into hours.
        sheet.number(r, 9, row.seconds / date_serial::kSecondsPerDay, f.duration);
        if (row.sharePercent)
            sheet.number(r, 10, roundedShare(*row.sharePercent), f.share);
        sheet.number(r, 11, fig.totalSeconds);
        sheet.number(r, 12, fig.totalSeconds / date_serial::kSecondsPerDay, f.duration);
        if (fig.summaryShown && fig.summary.isNumeric())
            sheet.number(r, 13, fig.summary.toDouble());
        else
            sheet.text(r, 13, summaryText(fig, '.'));
        sheet.text(r, 14, shiftName(shift));
        if (const auto key = shiftKey(shift))
            sheet.number(r, 15, *key);
        sheet.text(r, 16, archiveText(shift).value_or(""));
        ++r;
    }
}

} // namespace

// Cuts the archive text by position: "26122002" gives day 26, month 12, year 20 and shift 02. The
// century is fixed at 20.
std::string worksheetName(const std::string& shift) {
    if (shift.size() != 8)
        return "Shift " + shift;
    // DDMMYYSS
    return "20" + shift.substr(4, 2) + "-" + shift.substr(2, 2) + "-" + shift.substr(0, 2) +
           " shift " + shift.substr(6, 2);
}

void xlsxExport(const MachineShifts& shifts, const std::filesystem::path& file, bool withSummary) {
    const std::string name = file.string();
    std::unique_ptr<lxw_workbook, void (*)(lxw_workbook*)> workbook(workbook_new(name.c_str()),
                                                                    [](lxw_workbook* w) {
                                                                        // Closing also frees the workbook, so this covers an
                                                                        // exception thrown while the sheets are being
                                                                        // filled; the close result is dropped there.
                                                                        if (w != nullptr)
                                                                            workbook_close(w);
                                                                    });
    if (!workbook)
        throw std::runtime_error("cannot create '" + name + "'");
    const XlsxFormats formats = makeXlsxFormats(workbook.get());
    if (withSummary)
        writeSummarySheet(workbook.get(), formats, shifts, name);
    for (const auto& shift : shifts.shifts)
        writeShift(workbook.get(), formats, shifts, shift, name);
    // workbook_close frees the workbook even when it fails, so ownership is released first;
    // otherwise the deleter would close it a second time.
    const lxw_error error = workbook_close(workbook.release());
    if (error != LXW_NO_ERROR)
        throw std::runtime_error("cannot write '" + name + "': " + lxw_strerror(error));
}

} // namespace rotavist::platform
