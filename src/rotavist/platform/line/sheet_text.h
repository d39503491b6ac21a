// A sheet file as editable text: its lines split into raw fields, so that the simulator can
// change a few cells and write the rest back byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rotavist::platform {

class SheetText {
public:
    // Lines end at LF or CR LF; fields are "," apart, a double-quoted field may hold commas.
    explicit SheetText(std::string_view text);

    // The raw field (quotes included) of column and row, both from 1; empty outside the text.
    std::string field(int column, int row) const;
    // Sets a raw field, growing the sheet as needed.
    void setField(int column, int row, std::string raw);

    // The text again, lines ended with CR LF as the line's data loggers write them.
    std::string text() const;

private:
    std::vector<std::vector<std::string>> m_rows;
};

} // namespace rotavist::platform
