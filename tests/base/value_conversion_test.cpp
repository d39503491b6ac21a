/*
 * Pins how a Value becomes an integer, a floating-point number or a bool, and how parseNumber
 * reads text. Tables pair an input with its result, and the row's name or text goes into the trace
 * so that a failure can be told apart. Refusals go through expectFailure with the expected error
 * number: 6 for a number outside the target's range, 13 for input that is not a number at all.
 */
#include "rotavist/core/base/value.h"

#include "value_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rotavist {
namespace {

using test::expectFailure;

struct Int16Row {
    const char* name;
    Value input;
    std::int16_t expected;
};

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text has to be rounded on its
// own digits: 2.50000000000000000001 would become exactly 2.5 as a double and give 2, but 3 is
// expected. Likewise 3.49999999999999999999 would become 3.5 and give 4 in place of 3.
TEST(Value, ToInt16RoundsHalvesToTheEvenNeighbour) {
    const Int16Row rows[] = {
        {"2.5 goes down to even", Value(2.5), 2},
        {"3.5 goes up to even", Value(3.5), 4},
        {"-2.5 goes to -2", Value(-2.5), -2},
        {"-0.5 goes to 0", Value(-0.5), 0},
        {"0.5 goes to 0", Value(0.5), 0},
        {"1.5 goes to 2", Value(1.5), 2},
        {"-1.5 goes to -2", Value(-1.5), -2},
        {"0.6 is nearer 1", Value(0.6), 1},
        {"-0.6 is nearer -1", Value(-0.6), -1},
        {"2345.5678", Value(2345.5678), 2346},
        {"just below the top", Value(32767.49), 32767},
        {"bottom half rounds to even -32768", Value(-32768.5), -32768},
        {"date like a number", Value::date(1.5), 2},
        {"empty is 0", Value(), 0},
        {"true is -1", Value::boolean(true), -1},
        {"false is 0", Value::boolean(false), 0},
        {"16-bit integer unchanged", Value(std::int16_t{-7}), -7},
        {"32-bit integer in range", Value(std::int32_t{1234}), 1234},
        {"text 0.5", Value("0.5"), 0},
        {"text -0.5", Value("-0.5"), 0},
        {"text 1.5", Value("1.5"), 2},
        {"text -1.5", Value("-1.5"), -2},
        {"text 32766.5 to even", Value("32766.5"), 32766},
        {"text -32768.5 to even", Value("-32768.5"), -32768},
        {"text a hair above a half rounds up", Value("2.50000000000000000001"), 3},
        {"text a hair below a half rounds down", Value("3.49999999999999999999"), 3},
        {"text with blanks", Value(" 12 "), 12},
        {"text hex", Value("&H10"), 16},
        {"text octal", Value("&o17"), 15},
        {"text thousands separator", Value("1,5"), 15},
        {"text parentheses", Value("(5)"), -5},
        {"text trailing minus", Value("5-"), -5},
        {"text currency", Value("$5"), 5},
        {"text exponent", Value("1e3"), 1000},
        {"text exponent moves the point", Value("25e-1"), 2},
    };
    for (const Int16Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.input.toInt16(), row.expected);
    }
}

struct FailureRow {
    const char* name;
    Value input;
    std::int32_t number;
};

// The range is checked on the rounded result: 32767.5 becomes 32768 and fails, while -32768.5 in
// the table above becomes -32768 and passes. Text that reads as a number but is too large gives 6,
// however long it is; 13 is kept for text that cannot be read as a number, and for arrays and
// objects.
TEST(Value, ToInt16FailsWithOverflowAfterRoundingAndTypeMismatchForNoNumber) {
    const FailureRow rows[] = {
        {"32767.5 rounds to 32768", Value(32767.5), 6},
        {"-32768.51 rounds to -32769", Value(-32768.51), 6},
        {"32768", Value(32768.0), 6},
        {"date 32768", Value::date(32768.0), 6},
        {"32-bit integer beyond", Value(std::int32_t{40000}), 6},
        {"not a number", Value(std::numeric_limits<double>::quiet_NaN()), 6},
        {"infinity", Value(std::numeric_limits<double>::infinity()), 6},
        {"text 32768 is overflow, not mismatch", Value("32768"), 6},
        {"text -32769", Value("-32769"), 6},
        {"text 32767.5", Value("32767.5"), 6},
        {"text of twenty digits", Value("12345678901234567890"), 6},
        {"text huge exponent", Value("1e30"), 6},
        {"word", Value("abc"), 13},
        {"empty text", Value(""), 13},
        {"blank text", Value(" "), 13},
        {"C hex", Value("0x10"), 13},
        {"digits then letters", Value("12abc"), 13},
        {"True is no number", Value("True"), 13},
        {"array", Value::array(1, 1), 13},
        {"object", Value::object(nullptr), 13},
    };
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        expectFailure(row.number, [&] { row.input.toInt16(); });
    }
}

// The same tie rule decides the limits: -2147483648.5 goes to the even -2147483648, which fits,
// while 2147483647.5 goes to the even 2147483648, one too many.
TEST(Value, ToInt32RoundsAndChecksThe32BitRange) {
    EXPECT_EQ(Value(2.5).toInt32(), 2);
    EXPECT_EQ(Value(40000.5).toInt32(), 40000);
    EXPECT_EQ(Value(2147483647.4).toInt32(), 2147483647);
    EXPECT_EQ(Value(-2147483648.5).toInt32(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Value("40001.5").toInt32(), 40002);
    EXPECT_EQ(Value(std::int16_t{-3}).toInt32(), -3);
    expectFailure(6, [] { Value(2147483647.5).toInt32(); });
    expectFailure(6, [] { Value("2147483648").toInt32(); });
    expectFailure(13, [] { Value("x").toInt32(); });
}

TEST(Value, ToSingleAndToDouble) {
    EXPECT_EQ(Value(1.5).toSingle(), 1.5f);
    EXPECT_EQ(Value("0.25").toSingle(), 0.25f);
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, and must fail instead of
    // becoming infinity.
    expectFailure(6, [] { Value(1e39).toSingle(); });
    EXPECT_EQ(Value().toDouble(), 0.0);
    EXPECT_EQ(Value::boolean(true).toDouble(), -1.0);
    EXPECT_EQ(Value::date(2.5).toDouble(), 2.5);
    EXPECT_EQ(Value(std::int32_t{70000}).toDouble(), 70000.0);
    EXPECT_EQ(Value("1,000.5").toDouble(), 1000.5);
    expectFailure(13, [] { Value("none").toDouble(); });
    expectFailure(13, [] { Value::array(2, 10).toDouble(); });
}

struct ParseRow {
    const char* name;
    const char* text;
    double expected;
};

// Thousands separators are dropped wherever they stand after a digit, without checking groups of
// three, so 1,5 reads as 15. The no-break space is split from the 12 because those digits would
// otherwise extend the hex escape.
TEST(Value, ParseNumberAcceptsThePlatformsTextForms) {
    const ParseRow rows[] = {
        {"blanks around", " 12 ", 12},
        {"tab, CR, LF around", "\t12\r\n", 12},
        {"no-break space",
         "\xC2\xA0"
         "12",
         12},
        {"leading plus", "+5", 5},
        {"trailing plus", "5+", 5},
        {"leading minus", "-5", -5},
        {"trailing minus", "5-", -5},
        {"parentheses", "(5)", -5},
        {"currency before", "$11", 11},
        {"currency then sign", "$-11", -11},
        {"sign then currency", "-$11", -11},
        {"currency after", "11$", 11},
        {"point at the end", "1.", 1},
        {"point at the start", ".5", 0.5},
        {"thousands", "1,000", 1000},
        {"doubled thousands", "1,,000", 1000},
        {"thousands anywhere", "1,5", 15},
        {"exponent", "1e3", 1000},
        {"capital exponent", "1E3", 1000},
        {"negative exponent", "1.5e-20", 1.5e-20},
        {"signed exponent", "2.5e+1", 25},
        {"leading zeros", "007", 7},
        {"hex", "&H10", 16},
        {"hex lower case", "&h1f", 31},
        {"octal", "&O17", 15},
        {"octal lower case", "&o17", 15},
        {"zero", "0", 0},
    };
    for (const ParseRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The comparison is exact, so 1.5e-20 must give the very double that the compiler makes of
        // the literal.
        EXPECT_EQ(parseNumber(row.text), row.expected);
    }
}

// With a comma as decimal point, the point takes over as thousands separator: 1.5 becomes 15. A
// second decimal comma is refused, as 1.2.3 is with the default.
TEST(Value, ParseNumberWithACommaAsDecimalPoint) {
    EXPECT_EQ(parseNumber("0,5", ','), 0.5);
    EXPECT_EQ(parseNumber("1.000,25", ','), 1000.25);
    EXPECT_EQ(parseNumber("1.5", ','), 15.0);
    expectFailure(13, [] { parseNumber("1,2,3", ','); });
}

TEST(Value, ParseNumberRefusesEverythingElse) {
    // Several rows combine or cut short forms that are accepted alone: 5- and -5 are numbers but
    // -5- is not, and a separator needs a digit before it, so ,5 fails.
    const char* rows[] = {"",    " ",     ".",  "0x10", "12abc", "True", "On",
                          ",5",  "1.2.3", "(5", "5)",   "--5",   "-5-",  "&H",
                          "&HG", "&O8",   "1e", "e3",   "$$5",   "1 2",  "\xD9\xA1\xD9\xA2"};
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        expectFailure(13, [&] { parseNumber(text); });
    }
    // Both texts are well formed but too large, hence 6 and not 13.
    expectFailure(6, [] { parseNumber("1e400"); });
    expectFailure(6, [] { parseNumber("&H10000000000000000"); });
}

struct BoolRow {
    const char* name;
    Value input;
    bool expected;
};

// The number is compared with zero unrounded: 0.4 is true, although an integer conversion would
// make it 0. Text may be a truth word or a number, so 0.1 is true as well.
TEST(Value, ToBoolIsTrueForAnythingButZero) {
    const BoolRow rows[] = {
        {"zero", Value(0.0), false},
        {"negative zero", Value(-0.0), false},
        {"0.4 is not rounded first", Value(0.4), true},
        {"empty", Value(), false},
        {"16-bit zero", Value(std::int16_t{0}), false},
        {"32-bit five", Value(std::int32_t{5}), true},
        {"date 0", Value::date(0.0), false},
        {"Boolean", Value::boolean(true), true},
        {"True", Value("True"), true},
        {"TRUE", Value("TRUE"), true},
        {"true", Value("true"), true},
        {"False", Value("False"), false},
        {"false", Value("false"), false},
        {"#TRUE#", Value("#TRUE#"), true},
        {"#FALSE#", Value("#FALSE#"), false},
        {"text 0", Value("0"), false},
        {"text -1", Value("-1"), true},
        {"text +1", Value("+1"), true},
        {"text 0.1", Value("0.1"), true},
    };
    for (const BoolRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.input.toBool(), row.expected);
    }
}

TEST(Value, ToBoolFailsForOtherTexts) {
    // The forms between # signs are accepted in capitals, as the table above shows, but not in
    // these spellings. Empty text fails, whereas an empty Value is false.
    const char* rows[] = {"#False#", "#true#", "Yes", "On", "No", "Off", ""};
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        expectFailure(13, [&] { Value(text).toBool(); });
    }
    expectFailure(13, [] { Value::array(1, 1).toBool(); });
}

} // namespace
} // namespace rotavist
