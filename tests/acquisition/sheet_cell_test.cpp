/*
 * Fixes how the text of one sheet field becomes a typed value: empty, number, date or time, and
 * text where none of these fits. Each test hands a table to expectCells(), which converts the
 * field, compares the kind and then only the member that this kind uses. A near miss in these
 * tables is not refused but comes back as text, character for character.
 */
#include "rotavist/platform/acquisition/sheet_cell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using Kind = Value::Kind;

constexpr double k20261222 = 46378.0; // days from 1899-12-30
constexpr double k20240229 = 45351.0;

struct Row {
    const char* name;
    std::string field;
    Kind kind;
    double number = 0; // Double and Date
    // Compared for Text rows only; they write a 0 before it because the members are filled in
    // order.
    std::string text = {};
};

void expectCells(const std::vector<Row>& rows) {
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Value value = sheetCellValue(row.field);
        // A wrong kind makes the comparison below pointless, so it ends the table; the rows after
        // it are then not run.
        ASSERT_EQ(value.kind(), row.kind) << "field \"" << row.field << "\"";
        if (row.kind == Kind::Double) {
            // Numbers must match exactly, while dates, which come from divisions, may differ by
            // 1e-9 of a day, less than a tenth of a millisecond.
            EXPECT_EQ(value.toDouble(), row.number);
        } else if (row.kind == Kind::Date) {
            EXPECT_NEAR(value.toDouble(), row.number, 1e-9);
        } else if (row.kind == Kind::Text) {
            EXPECT_EQ(value, Value(row.text));
        }
    }
}

TEST(SheetCell, EmptyFields) {
    expectCells({
        {"nothing", "", Kind::Empty},
        {"blanks", "  \t ", Kind::Empty},
    });
}

TEST(SheetCell, Numbers) {
    expectCells({
        {"whole", "50", Kind::Double, 50},
        {"zero", "0", Kind::Double, 0},
        {"decimal", "143.7", Kind::Double, 143.7},
        {"negative", "-3.5", Kind::Double, -3.5},
        {"plus sign", "+2", Kind::Double, 2},
        {"point first", ".5", Kind::Double, 0.5},
        {"point last", "7.", Kind::Double, 7},
        {"exponent", "1e3", Kind::Double, 1000},
        {"signed exponent", "1.5E-2", Kind::Double, 0.015},
        {"blanks around", " 42 ", Kind::Double, 42},
    });
}

// A number has to use up the whole field, so "12abc" and "1e" are text. So are "inf", "nan" and
// "0x10", which the C library's strtod would accept, and "1e999", which would overflow to
// infinity.
TEST(SheetCell, WhatIsNoNumberIsText) {
    expectCells({
        {"caption", "0-50 /min", Kind::Text, 0, "0-50 /min"},
        {"digits then letters", "12abc", Kind::Text, 0, "12abc"},
        {"exponent without digits", "1e", Kind::Text, 0, "1e"},
        {"sign alone", "-", Kind::Text, 0, "-"},
        {"point alone", ".", Kind::Text, 0, "."},
        {"two points", "1.2.3", Kind::Text, 0, "1.2.3"},
        {"infinity", "inf", Kind::Text, 0, "inf"},
        {"not a number", "nan", Kind::Text, 0, "nan"},
        {"hexadecimal", "0x10", Kind::Text, 0, "0x10"},
        {"beyond a double", "1e999", Kind::Text, 0, "1e999"},
        {"text keeps its blanks", " shift ", Kind::Text, 0, " shift "},
    });
}

// The value is the seconds divided by 86400: 25:30:00 is 91800 / 86400 = 1.0625. Hours may pass
// 24, as durations do, but seven digits are too many. Minutes and seconds need two digits and stay
// below 60.
TEST(SheetCell, TimesAreDaysAndMayPass24Hours) {
    expectCells({
        {"six o'clock", "06:00:00", Kind::Date, 0.25},
        {"one-digit hour", "6:00:00", Kind::Date, 0.25},
        {"midnight", "00:00:00", Kind::Date, 0},
        {"seconds", "00:00:01", Kind::Date, 1.0 / 86400},
        {"last second of a day", "23:59:59", Kind::Date, 86399.0 / 86400},
        {"24 hours", "24:00:00", Kind::Date, 1},
        {"past a day", "25:30:00", Kind::Date, 1.0625},
        {"many hours", "100:00:00", Kind::Date, 100.0 / 24},
        {"minutes 60", "06:60:00", Kind::Text, 0, "06:60:00"},
        {"seconds 60", "06:00:60", Kind::Text, 0, "06:00:60"},
        {"no seconds", "06:00", Kind::Text, 0, "06:00"},
        {"one-digit minutes", "06:0:00", Kind::Text, 0, "06:0:00"},
        {"fraction of a second", "06:00:00.5", Kind::Text, 0, "06:00:00.5"},
        {"seven-digit hours", "1000000:00:00", Kind::Text, 0, "1000000:00:00"},
    });
}

// Days since 1899-12-30 with the time added as a fraction: 2026-12-22 6:00:00 is 46378.25. The
// calendar is checked, so 29 February is a date in 2024 and text in 2026. After a date the hour
// must stay below 24, unlike in a time alone, and exactly one blank stands between the two parts.
TEST(SheetCell, DatesAndDateTimes) {
    expectCells({
        {"date", "2026-12-22", Kind::Date, k20261222},
        {"leap day", "2024-02-29", Kind::Date, k20240229},
        {"day zero of the date values", "1899-12-30", Kind::Date, 0},
        {"date and time", "2026-12-22 14:30:15", Kind::Date,
         k20261222 + (14 * 3600 + 30 * 60 + 15) / 86400.0},
        {"date and early time", "2026-12-22 6:00:00", Kind::Date, k20261222 + 0.25},
        {"no leap day", "2026-02-29", Kind::Text, 0, "2026-02-29"},
        {"month 13", "2026-13-01", Kind::Text, 0, "2026-13-01"},
        {"day 0", "2026-12-00", Kind::Text, 0, "2026-12-00"},
        {"one-digit month", "2026-1-01", Kind::Text, 0, "2026-1-01"},
        {"day first", "22.12.2026", Kind::Text, 0, "22.12.2026"},
        {"year 0", "0000-01-01", Kind::Text, 0, "0000-01-01"},
        {"hour 24 after a date", "2026-12-22 24:00:00", Kind::Text, 0, "2026-12-22 24:00:00"},
        {"T between date and time", "2026-12-22T14:30:15", Kind::Text, 0, "2026-12-22T14:30:15"},
        {"two blanks", "2026-12-22  14:30:15", Kind::Text, 0, "2026-12-22  14:30:15"},
    });
}

} // namespace
} // namespace rotavist::platform
