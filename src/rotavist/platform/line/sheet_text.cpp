/*
 * Splits a sheet into rows of raw fields and joins them again. Quotes stay part of their field, so
 * an untouched field is written back as it was read.
 */
#include "rotavist/platform/line/sheet_text.h"

namespace rotavist::platform {
namespace {

std::vector<std::string> splitFields(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    // The line "a,b",c gives two fields, "a,b" with its quotes and c. A doubled quote flips the
    // state twice and so changes nothing.
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

} // namespace

SheetText::SheetText(std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_rows.push_back(splitFields(line));
        // A line end at the end of the text adds no row, while an empty line between others
        // becomes a row of one empty field.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

std::string SheetText::field(int column, int row) const {
    if (row < 1 || row > static_cast<int>(m_rows.size()))
        return {};
    const auto& fields = m_rows[row - 1];
    if (column < 1 || column > static_cast<int>(fields.size()))
        return {};
    return fields[column - 1];
}

// Column and row must be at least 1. Setting column 4 of the row a,b to x gives a,b,,x.
void SheetText::setField(int column, int row, std::string raw) {
    if (static_cast<int>(m_rows.size()) < row)
        m_rows.resize(row, std::vector<std::string>(1));
    auto& fields = m_rows[row - 1];
    if (static_cast<int>(fields.size()) < column)
        fields.resize(column);
    fields[column - 1] = std::move(raw);
}

std::string SheetText::text() const {
    std::string out;
    for (const auto& fields : m_rows) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += ',';
            out += fields[i];
        }
        out += "\r\n";
    }
    return out;
}

} // namespace rotavist::platform
