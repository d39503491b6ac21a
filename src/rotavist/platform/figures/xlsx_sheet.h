// What the workbooks of an export share: their cell formats and a worksheet that writes typed
// cells and throws naming the file when a cell cannot be written.
#pragma once

#include <xlsxwriter.h>

#include <string>

namespace rotavist::platform {

struct XlsxFormats {
    lxw_format* header;
    lxw_format* day;
    lxw_format* time;
    lxw_format* duration;
    lxw_format* share; // a share in percent: the cell holds 2.8 and shows "2.8%"
};

XlsxFormats makeXlsxFormats(lxw_workbook* workbook);

class XlsxSheet {
public:
    XlsxSheet(lxw_worksheet* sheet, const std::string& file) : m_sheet(sheet), m_file(file) {}

    lxw_worksheet* worksheet() const { return m_sheet; }
    // An empty text leaves the cell empty.
    void text(lxw_row_t row, lxw_col_t column, const std::string& value,
              lxw_format* format = nullptr);
    void number(lxw_row_t row, lxw_col_t column, double value, lxw_format* format = nullptr);
    template <class Optional>
    void optionalNumber(lxw_row_t row, lxw_col_t column, const Optional& value,
                        lxw_format* format) {
        if (value)
            number(row, column, *value, format);
    }
    void check(lxw_error error) const;

private:
    lxw_worksheet* m_sheet;
    std::string m_file;
};

} // namespace rotavist::platform
