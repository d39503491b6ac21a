/*
 * Turns a link text into a source name and a list of cell rectangles, or throws a Failure that
 * quotes the link. parseLinkText cuts the text, has checkPlainFileName judge the part before the
 * cut and passes each list item to parseRange. parseCell answers nullopt for a bad cell instead of
 * throwing, so that parseRange can name both the cell and the whole link.
 */
#include "rotavist/platform/acquisition/link_text.h"

#include "rotavist/core/base/ascii.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/acquisition/acquisition_source.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

namespace rotavist::platform {

std::string quotedText(std::string_view text, std::size_t longest) {
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and be escaped as control
        // characters without this cast.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            // Four characters and the terminating null.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (text.size() > longest) {
        shown += "...";
    }
    return "\"" + shown + "\"";
}

namespace {

[[noreturn]] void refuse(const std::string& link, const std::string& what) {
    throw Failure(err::kInvalidProcedureCall, "Link text " + quotedText(link) + ": " + what,
                  kAcquisitionSource);
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
int letterValue(char c) {
    // Upper and lower case count alike: "A" and "a" give 1, "z" gives 26. Valid for letters only.
    return (c >= 'a' ? c - 'a' : c - 'A') + 1;
}

struct Cell {
    int column;
    int row;
};

std::optional<Cell> parseCell(std::string_view text) {
    std::size_t letters = 0;
    while (letters < text.size() && isLetter(text[letters])) {
        ++letters;
    }
    const std::size_t digits = text.size() - letters;
    // Six digits at most keep the row below 1000000, so the sum below cannot overflow; two letters
    // keep the column within ZZ.
    if (letters < 1 || letters > 2 || digits < 1 || digits > 6) {
        return std::nullopt;
    }
    int column = 0;
    for (std::size_t i = 0; i < letters; ++i) {
        // There is no zero letter: "AA" is 1 * 26 + 1 = 27, "ZZ" is 26 * 26 + 26 = 702.
        column = column * 26 + letterValue(text[i]);
    }
    int row = 0;
    for (std::size_t i = letters; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        row = row * 10 + (text[i] - '0');
    }
    // Leading zeros pass, so "B007" is row 7, while "B0" is refused here.
    if (row < 1 || row > kLastRow) {
        return std::nullopt;
    }
    return Cell{column, row};
}

CellRange parseRange(const std::string& link, std::string_view text) {
    const std::size_t dash = text.find('-');
    const std::string_view first = ascii::trimSpacesAndTabs(text.substr(0, dash));
    // Without a dash both corners are the same cell, which gives a range of one cell.
    const std::string_view second =
        dash == std::string_view::npos ? first : ascii::trimSpacesAndTabs(text.substr(dash + 1));
    if (dash != std::string_view::npos && second.find('-') != std::string_view::npos) {
        refuse(link,
               quotedText(text) + " is not a cell range: a range joins two cells with one \"-\"");
    }
    const auto from = parseCell(first);
    const auto to = parseCell(second);
    for (const auto& [cell, name] : {std::pair{from, first}, std::pair{to, second}}) {
        if (!cell) {
            refuse(link, quotedText(name) + " is not a cell (columns A to ZZ, rows 1 to 65536)");
        }
    }
    // Columns and rows are ordered separately, so opposite corners of either diagonal work:
    // "C2-A9" becomes columns 1 to 3, rows 2 to 9.
    return CellRange{std::min(from->column, to->column), std::min(from->row, to->row),
                     std::max(from->column, to->column), std::max(from->row, to->row)};
}

} // namespace

void checkPlainFileName(const std::string& name, const std::string& what) {
    // Throws on each call, so a later check runs only on a name that passed those before it.
    const auto refuseName = [&](const std::string& why) {
        throw Failure(err::kInvalidProcedureCall, what + " is not a plain file name: " + why,
                      kAcquisitionSource);
    };
    if (name.empty()) {
        refuseName("it is empty");
    }
    if (name.size() > kLongestSourcePart) {
        refuseName("it is longer than " + std::to_string(kLongestSourcePart) + " characters");
    }
    for (const char c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F) {
            refuseName("it contains a control character");
        }
        if (c == '/' || c == '\\') {
            refuseName("it contains a path separator");
        }
        if (c == ':') {
            refuseName("it contains \":\" (a drive or stream)");
        }
    }
    // Refused anywhere in the name, so "a..b" fails too.
    if (name.find("..") != std::string::npos) {
        refuseName("it contains \"..\"");
    }
}

LinkText parseLinkText(const std::string& link) {
    // Taking the last one lets the source part hold "!" itself: "A!B!C3" is source "A!B" and cell
    // C3.
    const std::size_t bang = link.rfind('!');
    if (bang == std::string::npos) {
        refuse(link, "no \"!\" between the source part and the cell ranges");
    }
    LinkText parsed;
    parsed.source = link.substr(0, bang);
    checkPlainFileName(parsed.source, "The source part of link text " + quotedText(link));
    const std::string_view list = std::string_view(link).substr(bang + 1);
    if (ascii::trimSpacesAndTabs(list).empty()) {
        refuse(link, "no cell range after \"!\"");
    }
    std::size_t start = 0;
    for (int position = 1;; ++position) {
        const std::size_t comma = list.find(',', start);
        // After the last comma, comma is npos and substr stops at the end of the list. A trailing
        // comma, as in "B7,", leaves an empty item, reported as cell range 2.
        const std::string_view item = ascii::trimSpacesAndTabs(list.substr(start, comma - start));
        if (item.empty()) {
            refuse(link, "cell range " + std::to_string(position) + " is empty");
        }
        parsed.ranges.push_back(parseRange(link, item));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return parsed;
}

std::string columnName(int column) {
    std::string name;
    if (column > 26) {
        // Column 52 gives 51 / 26 = 1, "A", then 51 % 26 = 25, "Z": "AZ".
        name += static_cast<char>('A' + (column - 1) / 26 - 1);
    }
    name += static_cast<char>('A' + (column - 1) % 26);
    return name;
}

std::string cellName(int column, int row) {
    return columnName(column) + std::to_string(row);
}

} // namespace rotavist::platform
