// A sheet file (CSV, A1 addressing: row 1 is the first line, column A the first field) held in
// memory. Reading it finds its lines and checks their quotes; a line is split into fields, and
// a cell's value made, only when its cells are asked for.
#pragma once

#include "rotavist/core/base/failure.h"
#include "rotavist/core/base/value.h"
#include "rotavist/platform/acquisition/link_text.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rotavist::platform {

class Sheet {
public:
    static constexpr std::size_t kLargestFile = 8 * 1024 * 1024;
    static constexpr std::size_t kLongestLine = 64 * 1024;

    Sheet() = default;

    // Splits text into lines (LF or CR LF, a leading UTF-8 BOM skipped) and fields ("," apart;
    // a field in double quotes may hold commas and "" for a quote), up to line lastRow: lines
    // past it are not looked at. Throws Failure 5 naming `name` for a line longer than 64 KiB,
    // more than 65536 lines, a quote that is not closed on its line or text after a closing
    // quote.
    static Sheet parse(std::string text, const std::string& name, int lastRow = kLastRow);
    // The same for text held elsewhere (a broker's payload), of which only the lines up to
    // lastRow are copied; larger than 8 MiB it is refused whole, as a file is.
    static Sheet parseUpTo(std::string_view text, const std::string& name, int lastRow);
    // The length of text's lines up to lastRow, their line ends included: what parseUpTo reads.
    static std::size_t lengthUpTo(std::string_view text, int lastRow);
    // That a sheet is larger than 8 MiB (5).
    static Failure tooLarge(const std::string& name);
    // Opens the file, takes its size from the open file and reads it only as far as line
    // lastRow, then parses that. Throws Failure 53 when it does not exist, 75 when it is no
    // file or cannot be read, 5 when it is larger than 8 MiB or its lines cannot be parsed.
    static Sheet load(const std::filesystem::path& path, int lastRow = kLastRow);

    int rowCount() const { return static_cast<int>(m_lines.size()); }
    // Whether every line of the text or file was parsed, not only those up to a last row.
    bool whole() const { return m_whole; }
    // The cell's value (a quoted field is always text); empty outside the sheet.
    Value cell(int column, int row) const;
    // The cells of the range as an array indexed (column, row) from 0.
    Value range(const CellRange& range) const;

private:
    struct Line {
        std::uint32_t offset = 0;
        std::uint32_t length = 0; // without its line end
    };

    // parse, for text of at most `lines` lines (counted by the caller that read it).
    static Sheet parseLines(std::string text, const std::string& name, int lastRow,
                            std::size_t lines);
    std::string_view line(int row) const;

    std::string m_text;
    std::vector<Line> m_lines; // row r is m_lines[r - 1]
    bool m_whole = true;
};

} // namespace rotavist::platform
