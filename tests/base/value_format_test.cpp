/*
 * Runs tables of values through the conversions of Value to text, to date parts, to a date serial
 * and to a formatted string. Each table row carries a name that goes into the failure trace, so
 * one loop can serve many cases and a wrong row does not stop the ones after it. Dates are serial
 * numbers: whole days from 30 December 1899 plus a fraction for the time. Inputs that must fail go
 * through expectFailure, which compares the failure's number and description and expects an empty
 * source.
 */
#include "rotavist/core/base/value.h"

#include "value_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace rotavist {
namespace {

using test::expectFailure;

// One case for toText. The Value is held by value, so the temporaries built in a table live as
// long as the table does.
struct TextRow {
    const char* name;
    Value input;
    const char* expected;
};

// The range is half open and given by pointers, so tables of different lengths share this loop.
// The decimal point applies to the whole table, which is why point and comma are tested in
// separate tables.
void expectTexts(const TextRow* begin, const TextRow* end, char decimalPoint) {
    for (const TextRow* row = begin; row != end; ++row) {
        SCOPED_TRACE(row->name);
        EXPECT_EQ(row->input.toText(decimalPoint), row->expected);
    }
}

// A double holds 0.1 + 0.2 as 0.30000000000000004; cut to 15 digits it reads 0.3. Large numbers
// switch to an exponent from 1E+15, judged after rounding: 999999999999999.5 becomes 1E+15. Small
// ones stay plain while 15 decimal places are enough: 5.6789e-11 needs 4 + 11 = 15, 5.6789e-12
// needs 16 and gets an exponent. The tie 100000000000000.5 must end in 1; rounding half to even
// would leave it ending in 0.
TEST(Value, ToTextOfANumberKeeps15SignificantDigits) {
    const TextRow rows[] = {
        {"whole number has no point", Value(1.0), "1"},
        {"1e8 plain", Value(1e8), "100000000"},
        {"fifteen nines", Value(999999999999999.0), "999999999999999"},
        {"1e15 switches to the exponent", Value(1e15), "1E+15"},
        {"1.2e15", Value(1.2e15), "1.2E+15"},
        {"1.234e16", Value(1.234e16), "1.234E+16"},
        {"rounding up reaches 1E+15", Value(999999999999999.5), "1E+15"},
        {"tie at the 15th digit goes away from zero", Value(100000000000000.5), "100000000000001"},
        {"negative tie away from zero", Value(-100000000000000.5), "-100000000000001"},
        {"pi", Value(3.14159265358979323846), "3.14159265358979"},
        {"one third", Value(1.0 / 3.0), "0.333333333333333"},
        {"two thirds", Value(2.0 / 3.0), "0.666666666666667"},
        {"0.1 + 0.2", Value(0.1 + 0.2), "0.3"},
        {"leading zero written", Value(0.56789), "0.56789"},
        {"0.00001 stays plain", Value(0.00001), "0.00001"},
        {"5.6789e-5 plain", Value(5.6789e-5), "0.000056789"},
        {"5.6789e-11 uses all 15 places", Value(5.6789e-11), "0.000000000056789"},
        {"5.6789e-12 would need 16 places", Value(5.6789e-12), "5.6789E-12"},
        {"1/30 needs 16 places", Value(1.0 / 30.0), "3.33333333333333E-02"},
        {"negative", Value(-0.5), "-0.5"},
        {"negative zero", Value(-0.0), "0"},
        {"zero", Value(0.0), "0"},
        {"large rounded", Value(123456789012345678.0), "1.23456789012346E+17"},
        {"three exponent digits", Value(1e100), "1E+100"},
        {"tiny negative", Value(-1e-20), "-1E-20"},
        {"16-bit integer", Value(std::int16_t{-7}), "-7"},
        {"32-bit integer", Value(std::int32_t{40000}), "40000"},
        {"true", Value::boolean(true), "True"},
        {"false", Value::boolean(false), "False"},
        {"empty", Value(), ""},
        {"text unchanged", Value(" a B "), " a B "},
    };
    expectTexts(std::begin(rows), std::end(rows), '.');
}

// The decimal point is an argument of toText, not taken from a locale. It replaces only the point
// in the number: the exponent form keeps its E+15, and a result without a fraction looks the same
// as before.
TEST(Value, ToTextUsesTheHostsDecimalPoint) {
    const TextRow rows[] = {
        {"half", Value(0.5), "0,5"},
        {"fraction", Value(1.25), "1,25"},
        {"exponent mantissa", Value(1.2e15), "1,2E+15"},
        {"no thousands separators", Value(1e8), "100000000"},
        {"integers untouched", Value(std::int16_t{5}), "5"},
    };
    expectTexts(std::begin(rows), std::end(rows), ',');
}

// A part that is zero is left out: day 0 drops the date and midnight drops the time. When both are
// zero the time is shown, so a date never turns into an empty text. For -49192.24 the fraction
// counts as 0.24 of a day, 20736 seconds, which is 5:45:36 AM.
TEST(Value, ToTextOfADateIsShortDateAndLongTime) {
    const TextRow rows[] = {
        {"day 0 midnight shows the time", Value::date(0.0), "12:00:00 AM"},
        {"midnight leaves the time out", Value::date(365.0), "12/30/1900"},
        {"date and time", Value::date(365.25), "12/30/1900 6:00:00 AM"},
        {"time rounded to the second", Value::date(3.34), "1/2/1900 8:09:36 AM"},
        {"noon", Value::date(1461.5), "12/31/1903 12:00:00 PM"},
        {"negative uses the absolute fraction", Value::date(-49192.24), "4/24/1765 5:45:36 AM"},
        {"day 0 leaves the date out", Value::date(-0.25), "6:00:00 AM"},
        {"first day, year not padded", Value::date(-657434.0), "1/1/100"},
        {"last day", Value::date(2958465.0), "12/31/9999"},
    };
    expectTexts(std::begin(rows), std::end(rows), '.');
    // 2958465 is 12/31/9999, so one day more overflows. Infinity overflows even as a plain number,
    // while an array has no text form at all and is a type mismatch.
    expectFailure(6, [] { Value::date(2958466.0).toText(); });
    expectFailure(13, [] { Value::array(1, 1).toText(); });
    expectFailure(6, [] { Value(std::numeric_limits<double>::infinity()).toText(); });
}

// The expected parts are written in the order year, month, day, hour, minute, second.
struct SplitRow {
    const char* name;
    double serial;
    DateParts expected;
};

// The day is cut toward zero and the time comes from the absolute fraction. So -1.75 is day -1, 29
// December, at 0.75 of a day, 18:00, and both -0.25 and 0.25 mean 6:00 on day 0. Rounding to the
// second can reach 24:00: 0.99999999 of a day is 86399.999 s, becomes 86400 s and has to move the
// date on by one. Serial 2 is 1 January 1900, which puts serial 60 on 28 February.
TEST(Value, SplitDateTakesWholeDaysTowardZeroAndTheTimeRounded) {
    const SplitRow rows[] = {
        {"negative fraction is a time of day", -0.25, {1899, 12, 30, 6, 0, 0}},
        {"negative days", -5.25, {1899, 12, 25, 6, 0, 0}},
        {"negative rounded to the second", -5.9999884259259, {1899, 12, 25, 23, 59, 59}},
        {"-1.75 is the evening before", -1.75, {1899, 12, 29, 18, 0, 0}},
        {"rounds up, not truncated", 29221.9888884444, {1980, 1, 1, 23, 44, 0}},
        {"rounds 15.73 s up", 29221.7508765432, {1980, 1, 1, 18, 1, 16}},
        {"2.525", 2.525, {1900, 1, 1, 12, 36, 0}},
        {"rounded-up midnight carries into the next day", 0.99999999, {1899, 12, 31, 0, 0, 0}},
        {"first day", -657434.0, {100, 1, 1, 0, 0, 0}},
        {"last second", 2958465.99999, {9999, 12, 31, 23, 59, 59}},
        {"leap day", 60.0, {1900, 2, 28, 0, 0, 0}},
        {"2000 is a leap year", 36585.0, {2000, 2, 29, 0, 0, 0}},
    };
    for (const SplitRow& row : rows) {
        SCOPED_TRACE(row.name);
        const DateParts p = Value::splitDate(row.serial);
        EXPECT_EQ(p.year, row.expected.year);
        EXPECT_EQ(p.month, row.expected.month);
        EXPECT_EQ(p.day, row.expected.day);
        EXPECT_EQ(p.hour, row.expected.hour);
        EXPECT_EQ(p.minute, row.expected.minute);
        EXPECT_EQ(p.second, row.expected.second);
    }
    expectFailure(6, [] { Value::splitDate(-657435.0); });
    expectFailure(6, [] { Value::splitDate(2958466.0); });
    // This day is still in range, but its time rounds up to midnight and carries into the year
    // 10000. The range therefore has to hold after the rounding too.
    expectFailure(6, [] { Value::splitDate(2958465.999999999); });
    // Each ordered comparison with NaN is false, so a check for "too small or too large" alone
    // would let it through.
    expectFailure(6, [] { Value::splitDate(std::numeric_limits<double>::quiet_NaN()); });
}

// Before day 0 the time is subtracted from the day instead of added: 29 December 1899 at 18:00 is
// -1 - 0.75 = -1.75. Adding it would give -0.25, which splitDate reads as 6:00 on 30 December.
TEST(Value, DateSerialIsTheInverseOfSplitDate) {
    EXPECT_EQ(Value::dateSerial(1899, 12, 30), 0.0);
    EXPECT_EQ(Value::dateSerial(1900, 1, 1), 2.0);
    EXPECT_EQ(Value::dateSerial(1899, 12, 29, 18), -1.75);
    EXPECT_EQ(Value::dateSerial(100, 1, 1), -657434.0);
    EXPECT_EQ(Value::dateSerial(9999, 12, 31), 2958465.0);
    EXPECT_EQ(Value::dateSerial(1900, 1, 1, 12), 2.5);
    // Months, days and hours past their range carry over.
    EXPECT_EQ(Value::dateSerial(2024, 13, 1), Value::dateSerial(2025, 1, 1));
    // Day 0 is the day before the first, so day 0 of March 2024 is 29 February in that leap year.
    EXPECT_EQ(Value::dateSerial(2024, 3, 0), Value::dateSerial(2024, 2, 29));
    // Hour 25 becomes one day and one hour. 25/24 has no exact binary form, so this check allows a
    // small rounding difference, while the serials above are whole numbers or quarters and halves
    // that compare exactly.
    EXPECT_DOUBLE_EQ(Value::dateSerial(1899, 12, 30, 25), 25.0 / 24.0);
    // The samples lie on both sides of day 0, because the sign of the time changes there. Most of
    // these times are not exact as fractions of a day; the rounding to the second in splitDate is
    // what brings them back unchanged.
    const DateParts samples[] = {{1980, 1, 1, 23, 44, 0},
                                 {1765, 4, 24, 5, 45, 36},
                                 {2024, 2, 29, 6, 0, 0},
                                 {1899, 12, 25, 23, 59, 59}};
    for (const DateParts& d : samples) {
        SCOPED_TRACE(d.year);
        const DateParts p =
            Value::splitDate(Value::dateSerial(d.year, d.month, d.day, d.hour, d.minute, d.second));
        EXPECT_EQ(p.year, d.year);
        EXPECT_EQ(p.month, d.month);
        EXPECT_EQ(p.day, d.day);
        EXPECT_EQ(p.hour, d.hour);
        EXPECT_EQ(p.minute, d.minute);
        EXPECT_EQ(p.second, d.second);
    }
    // Year 99 is taken literally and lies before the first year, 100; it is not read as 1999.
    expectFailure(6, [] { Value::dateSerial(99, 12, 31); });
    expectFailure(6, [] { Value::dateSerial(10000, 1, 1); });
    // Hour 24 carries the last valid day into the year 10000, so the limits apply to the date
    // after carrying, not to the arguments alone.
    expectFailure(6, [] { Value::dateSerial(9999, 12, 31, 24); });
}

// One case for format. The input may be a date, a number, a text or Empty, since format turns each
// of them into a date value first.
struct FormatRow {
    const char* name;
    Value input;
    const char* pattern;
    const char* expected;
};

// A time pattern shows a time of day, not a duration: whole days and the sign are dropped, so 25
// hours print as 01:00:00. Text that reads as a number counts as a serial: in "39697.11" the
// fraction is 9504 seconds, 02:38:24.
TEST(Value, FormatWithDateAndTimePatterns) {
    const Value d2525 = Value::date(2.525); // 1 January 1900, 12:36:00
    // Day, month, hour and minute all differ here, so a pattern that mixes up two fields shows in
    // the result. It is day 31 + 29 + 5 = 65 of its year, which the row for "y" expects.
    const Value march = Value::date(Value::dateSerial(2024, 3, 5, 17, 4, 23));
    // The rows for mm fix how its meaning is chosen. It is the month unless an hour field came
    // before it; then the first mm is minutes and uses the hour up, so "hh:mm :ss:mm" ends with
    // the month, 01. A day field in between cancels the hour, but literal characters do not. An
    // AM/PM or A/P mark anywhere turns the hours into 12-hour ones, so 17 prints as 05. Unlisted
    // lengths are split: "yyy" is "yy" and "y", giving 00 and 1.
    const FormatRow rows[] = {
        {"all fields", d2525, "dd mm yyyy hh:mm:ss", "01 01 1900 12:36:00"},
        {"time of day", d2525, "hh:mm:ss", "12:36:00"},
        {"whole days dropped", Value(1.5), "hh:mm:ss", "12:00:00"},
        {"25 hours wrap to 1", Value(25.0 / 24.0), "hh:mm:ss", "01:00:00"},
        {"negative duration loses its sign", Value(-0.25), "hh:mm:ss", "06:00:00"},
        {"rounded to the second", Value::date(29221.9888884444), "hh:mm:ss", "23:44:00"},
        {"59.6 s round up", Value(59.6 / 86400.0), "hh:mm:ss", "00:01:00"},
        {"59.4 s round down", Value(59.4 / 86400.0), "hh:mm:ss", "00:00:59"},
        {"rounded-up midnight", Value(0.99999999), "hh:mm:ss", "00:00:00"},
        {"empty is 0", Value(), "hh:mm:ss", "00:00:00"},
        {"integer duration", Value(std::int16_t{0}), "hh:mm:ss", "00:00:00"},
        {"MM is the month", d2525, "MM", "01"},
        {"MM after HH is minutes", d2525, "HH:MM:SS", "12:36:00"},
        {"day month year", march, "DD.MM.YYYY", "05.03.2024"},
        {"year month day", march, "YYYY/MM/DD", "2024/03/05"},
        {"month day year", march, "MM-DD-YYYY", "03-05-2024"},
        {"mm twice is month twice", d2525, "mm mm", "01 01"},
        {"mm before ss is a month", d2525, "mm :mm:ss", "01 :01:00"},
        {"mm after ss is a month", d2525, "mm :ss:mm", "01 :00:01"},
        {"only the first mm after hh", d2525, "hh:mm :ss:mm", "12:36 :00:01"},
        {"a day cancels the hour", d2525, "hh:dd :mm:mm", "12:01 :01:01"},
        {"day before the hour", d2525, "dd:hh :mm:mm", "01:12 :36:01"},
        {"literals between do not matter", d2525, "hh :mm:mm", "12 :36:01"},
        {"nn is always minutes", d2525, "dd :mm:nn", "01 :01:36"},
        {"A/P", Value::date(2.725), "hh:nn:ss A/P", "05:24:00 P"},
        {"24-hour without designator", march, "h:m:s", "17:4:23"},
        {"12-hour with designator", march, "hh:mm:ss AM/PM", "05:04:23 PM"},
        {"am/pm as written", d2525, "am/pm", "pm"},
        {"AM/PM as written", d2525, "AM/PM", "PM"},
        {"a/p", d2525, "a/p", "p"},
        {"AMPM", Value::date(0.25), "h AMPM", "6 AM"},
        {"quarter", d2525, "q", "1"},
        {"d", d2525, "d", "1"},
        {"ddd", d2525, "ddd", "Mon"},
        {"dddd", d2525, "dddd", "Monday"},
        {"mmm", d2525, "mmm", "Jan"},
        {"mmmm", d2525, "mmmm", "January"},
        {"y is the day of the year", march, "y", "65"},
        {"yy", d2525, "yy", "00"},
        {"yyy is yy then y", d2525, "yyy", "001"},
        {"yyyy", d2525, "yyyy", "1900"},
        {"weekday, Sunday first", Value::date(0.0), "w", "7"},
        {"week of the year", march, "ww", "10"},
        {"short date", d2525, "ddddd", "1/1/1900"},
        {"long date", d2525, "dddddd", "Monday, January 1, 1900"},
        {"long time", d2525, "ttttt", "12:36:00 PM"},
        {"general date", Value::date(365.25), "c", "12/30/1900 6:00:00 AM"},
        {"escaped letter", d2525, "hh\\h", "12h"},
        {"quoted text", d2525, "\"at\" hh", "at 12"},
        {"other characters copied", d2525, "[hh]", "[12]"},
        {"number text is a date value", Value("39697.11"), "hh:mm", "02:38"},
        {"number text as date", Value("39697.11"), "mm-dd-yy", "09-06-08"},
    };
    for (const FormatRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.input.format(row.pattern), row.expected);
    }
}

// An empty pattern gives the same text as toText, so a text that is no date passes through instead
// of failing. Among the named patterns, "Short Time" uses 24 hours while "Medium Time" and "Long
// Time" use 12 hours with a designator.
TEST(Value, FormatWithNamedAndEmptyPatterns) {
    const Value d2525 = Value::date(2.525);
    const FormatRow rows[] = {
        {"empty pattern is the text form", Value(1.0), "", "1"},
        {"empty pattern keeps text", Value("testing"), "", "testing"},
        {"empty pattern of empty", Value(), "", ""},
        {"general number", Value(2.5), "General Number", "2.5"},
        {"short time is 24-hour", Value::date(2.725), "Short Time", "17:24"},
        {"names ignore case", d2525, "short time", "12:36"},
        {"medium time", Value::date(2.725), "Medium Time", "05:24 PM"},
        {"long time", d2525, "Long Time", "12:36:00 PM"},
        {"short date", d2525, "Short Date", "1/1/1900"},
        {"medium date", d2525, "Medium Date", "01-Jan-00"},
        {"long date", d2525, "Long Date", "Monday, January 1, 1900"},
        {"general date", Value::date(365.25), "General Date", "12/30/1900 6:00:00 AM"},
    };
    for (const FormatRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.input.format(row.pattern), row.expected);
    }
    // The decimal point given to format has to reach the text form as well.
    EXPECT_EQ(Value(0.5).format("", ','), "0,5");
}

// The failure number tells what was wrong: 13 for a value that cannot become a date, 6 for a
// number outside the range of dates, 5 for a pattern that is not supported.
TEST(Value, FormatFailsForWhatIsNoDateValue) {
    expectFailure(13, [] { Value("none").format("hh:mm:ss"); });
    expectFailure(13, [] { Value::array(2, 1).format("hh:mm:ss"); });
    // The input is a plain number, not a date, so the date range is checked when formatting and
    // not only for values of kind Date.
    expectFailure(6, [] { Value(2958466.0).format("DD"); });
    // Number patterns are not date patterns.
    expectFailure(5, [] { Value(5.0).format("0.00"); });
    expectFailure(5, [] { Value(5.0).format("#,##0"); });
    expectFailure(5, [] { Value(5.0).format("Standard"); });
}

} // namespace
} // namespace rotavist
