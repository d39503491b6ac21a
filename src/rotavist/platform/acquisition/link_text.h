// The link text a data-acquisition object is opened with: a source part, "!" and a
// comma-separated list of cell ranges in A1 notation ("VRX1_3d!B7,B8-C8").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rotavist::platform {

constexpr int kLastColumn = 702; // ZZ
constexpr int kLastRow = 65536;
constexpr std::size_t kLongestSourcePart = 200;

// A rectangle of cells, columns and rows counted from 1 (A1 is column 1, row 1), first <= last.
struct CellRange {
    int firstColumn = 1;
    int firstRow = 1;
    int lastColumn = 1;
    int lastRow = 1;

    int columns() const { return lastColumn - firstColumn + 1; }
    int rows() const { return lastRow - firstRow + 1; }
    bool operator==(const CellRange&) const = default;
};

struct LinkText {
    std::string source;
    std::vector<CellRange> ranges;
};

// Splits a link text at its last "!"; a range's corners may come in any order. Throws
// Failure 5 naming the link and what is wrong with it, also when the source part is no plain
// file name (checkPlainFileName).
LinkText parseLinkText(const std::string& link);

// Throws Failure 5 unless name is a plain file name: not empty, at most 200 characters, no
// "/", "\", ":", ".." or control character. what names the text in the description.
void checkPlainFileName(const std::string& name, const std::string& what);

// "A" .. "ZZ" for columns 1 .. 702, "B7" for column 2, row 7; for descriptions and tests.
std::string columnName(int column);
std::string cellName(int column, int row);

// The text in double quotes for a description: control characters escaped ("\x0A"), a text
// longer than `longest` cut, with "..." after it.
std::string quotedText(std::string_view text, std::size_t longest = 120);

} // namespace rotavist::platform
