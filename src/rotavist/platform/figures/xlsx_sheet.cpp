#include "rotavist/platform/figures/xlsx_sheet.h"

#include "rotavist/platform/figures/export_fields.h"

#include <stdexcept>

namespace rotavist::platform {

XlsxFormats makeXlsxFormats(lxw_workbook* workbook) {
    XlsxFormats f{};
    f.header = workbook_add_format(workbook);
    format_set_bold(f.header);
    f.day = workbook_add_format(workbook);
    format_set_num_format(f.day, "yyyy-mm-dd");
    f.time = workbook_add_format(workbook);
    format_set_num_format(f.time, "hh:mm:ss");
    // A duration may pass a day; the display's hh:mm:ss text is the duration column.
    f.duration = workbook_add_format(workbook);
    format_set_num_format(f.duration, "[hh]:mm:ss");
    // The percent sign as a literal: the cell holds the same 2.8 as the CSV and the JSON.
    f.share = workbook_add_format(workbook);
    format_set_num_format(f.share, "0.0\"%\"");
    return f;
}

void XlsxSheet::text(lxw_row_t row, lxw_col_t column, const std::string& value,
                     lxw_format* format) {
    if (value.empty())
        return;
    check(worksheet_write_string(m_sheet, row, column, validUtf8(value).c_str(), format));
}

void XlsxSheet::number(lxw_row_t row, lxw_col_t column, double value, lxw_format* format) {
    check(worksheet_write_number(m_sheet, row, column, value, format));
}

void XlsxSheet::check(lxw_error error) const {
    if (error != LXW_NO_ERROR)
        throw std::runtime_error("cannot write '" + m_file + "': " + lxw_strerror(error));
}

} // namespace rotavist::platform
