/*
 * Runs three UTF-8 helpers over tables of text: counting characters, telling well-formed text, and
 * cutting a piece by character position. Counting and cutting accept broken bytes and treat a
 * stray one as a character of its own, while isUtf8 reports such text as false.
 */
#include "rotavist/core/base/characters.h"

#include <gtest/gtest.h>

#include <string>

namespace rotavist {
namespace {

TEST(Characters, CountCodePointsAndStrayBytesAsOneEach) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t count;
    };
    // In "\xe2\x82x" the lead byte asks for two continuations and gets one, so the sequence breaks
    // up: e2, 82 and x count one each, 3 in all.
    const Row rows[] = {
        {"empty", "", 0},
        {"ASCII", "20122602", 8},
        {"two bytes", "Ä", 1},
        {"Arabic-Indic digit", "٣", 1},
        {"three bytes", "€", 1},
        {"four bytes", "😀", 1},
        {"mixed", "aÄ٣€😀", 5},
        {"stray continuation", "\x80", 1},
        {"lead byte cut off at the end", "a\xc3", 2},
        {"lead byte without its continuation", "\xe2\x82x", 3},
        {"byte that leads nothing", "\xff\xc0", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(characterCount(row.text), row.count);
    }
}

TEST(Characters, WellFormedUtf8IsTold) {
    struct Row {
        const char* name;
        std::string text;
        bool utf8;
    };
    // F4 8F BF BF is U+10FFFF, the highest code point, and F4 90 80 80 is the one after it.
    const Row rows[] = {
        {"empty", "", true},
        {"every length", "aÄ٣€😀", true},
        {"last code point", "\xf4\x8f\xbf\xbf", true},
        {"stray continuation", "\x80", false},
        {"cut off", "a\xc3", false},
        {"lead without continuation", "\xe2\x82x", false},
        {"overlong two bytes", "\xc0\xaf", false},
        {"overlong three bytes", "\xe0\x80\xaf", false},
        {"overlong four bytes", "\xf0\x80\x80\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"Latin-1", "Caf\xe9", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isUtf8(row.text), row.utf8);
    }
}

TEST(Characters, CutsWholeCharactersOnly) {
    struct Row {
        std::string text;
        std::size_t first;
        std::size_t count;
        std::string expected;
    };
    // Start and count are in characters. A count past the end is cut short, and a start at or past
    // it gives an empty text. The literal with \xff is split because B and C would be read as
    // further hex digits.
    const Row rows[] = {
        {"ABCDEFGH", 4, 2, "EF"},
        {"ÄÖüß٣٤€x", 4, 2, "٣٤"},
        {"ÄÖüß٣٤€x", 0, 1, "Ä"},
        {"ÄÖüß٣٤€x", 7, 2, "x"},
        {"ÄÖ", 2, 2, ""},
        {"ÄÖ", 5, 2, ""},
        {"A\xff"
         "BC",
         1, 2,
         "\xff"
         "B"},
        {"😀a", 0, 1, "😀"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text + " from " + std::to_string(row.first));
        EXPECT_EQ(characters(row.text, row.first, row.count), row.expected);
    }
}

} // namespace
} // namespace rotavist
