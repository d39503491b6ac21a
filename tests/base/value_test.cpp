/*
 * Pins down how Value, a variant type, behaves: its kinds, comparison, arithmetic, arrays,
 * equality and object references. Many tests are tables of named rows. Results are compared with
 * Value's own equality, which needs the same kind as well as the same content, so a row also fixes
 * the type of a result. Failures go through expectFailure, which takes the expected error number
 * and the statement as a lambda.
 */
#include "rotavist/core/base/value.h"

#include "rotavist/core/outside/automation_object.h"
#include "value_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace rotavist {
namespace {

using test::expectFailure;

// The smallest object that a Value can refer to; typeName is all it has to supply.
class Dummy : public AutomationObject {
public:
    std::string typeName() const override { return "Dummy"; }
};

struct KindRow {
    const char* name;
    Value input;
    Value::Kind kind;
    bool numeric;
};

TEST(Value, KindsAndOnlyANeverSetValueIsEmpty) {
    const KindRow rows[] = {
        {"default", Value(), Value::Kind::Empty, false},
        {"Boolean", Value::boolean(false), Value::Kind::Boolean, true},
        {"16-bit", Value(std::int16_t{0}), Value::Kind::Int16, true},
        {"32-bit", Value(std::int32_t{0}), Value::Kind::Int32, true},
        {"double", Value(0.0), Value::Kind::Double, true},
        {"date", Value::date(0.0), Value::Kind::Date, true},
        {"text", Value(""), Value::Kind::Text, false},
        {"string", Value(std::string("x")), Value::Kind::Text, false},
        {"array", Value::array(0, 0), Value::Kind::Array, false},
        {"object", Value::object(nullptr), Value::Kind::Object, false},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.input.kind(), row.kind);
        // Zero, false, an empty text, an array without cells and a null object all count as set;
        // just the default Value is Empty.
        EXPECT_EQ(row.input.isEmpty(), row.kind == Value::Kind::Empty);
        EXPECT_EQ(row.input.isNumeric(), row.numeric);
        EXPECT_EQ(row.input.isArray(), row.kind == Value::Kind::Array);
        EXPECT_EQ(row.input.isObject(), row.kind == Value::Kind::Object);
        EXPECT_EQ(row.input.textIf() != nullptr, row.kind == Value::Kind::Text);
    }
    const Value text("Stillstand");
    // ASSERT, as the next line dereferences the pointer, which is null for kinds other than text.
    ASSERT_NE(text.textIf(), nullptr);
    EXPECT_EQ(*text.textIf(), "Stillstand");
}

TEST(Value, CompareWithANumberCountsEmptyAsZero) {
    EXPECT_EQ(Value().compareWith(0), 0);
    EXPECT_LT(Value().compareWith(2), 0);
    EXPECT_GT(Value().compareWith(-1), 0);
    EXPECT_LT(Value().compareWith(25570), 0);
    EXPECT_EQ(Value(0.0).compareWith(0), 0);
    EXPECT_GT(Value("5").compareWith(1), 0);
    // True has the numeric value -1, so it lies below 0.
    EXPECT_LT(Value::boolean(true).compareWith(0), 0);
    // A date counts in days, so one hour is 1/24 and lies above 0.
    EXPECT_GT(Value::date(1.0 / 24).compareWith(0), 0);
    // Text is read as a number first: "5" above works, "none" cannot be converted and gives a type
    // mismatch.
    expectFailure(13, [] { Value("none").compareWith(0); });
    expectFailure(13, [] { Value::array(1, 1).compareWith(0); });
}

struct SumRow {
    const char* name;
    Value result;
    Value expected;
};

TEST(Value, ArithmeticFollowsThePlatformsTypes) {
    const Value empty;
    // The sums are worked out while the table is built. Empty gives way to the other operand in an
    // addition and keeps its kind, but counts as 0 in the other operations, so "12" minus empty is
    // the number 12. Integers widen when the result does not fit: 32767 + 1 becomes 32-bit, and
    // 300 * 300 = 90000 does too. True + true is -1 + -1 = -2.
    const SumRow rows[] = {
        {"empty + number is the number", empty + Value(5.0), Value(5.0)},
        {"number + empty", Value(5.0) + empty, Value(5.0)},
        {"empty + text stays text", empty + Value("12"), Value("12")},
        {"empty + date stays a date", empty + Value::date(2.5), Value::date(2.5)},
        {"empty + empty is a 16-bit 0", empty + empty, Value(std::int16_t{0})},
        {"texts concatenate", Value("ab") + Value("cd"), Value("abcd")},
        {"text + number adds", Value("12") + Value(1.0), Value(13.0)},
        {"date + number is a date", Value::date(1.0) + Value(0.5), Value::date(1.5)},
        {"date - date is days", Value::date(3.0) - Value::date(1.0), Value(2.0)},
        {"date - number is a date", Value::date(3.0) - Value(1.0), Value::date(2.0)},
        {"16-bit sum stays 16-bit", Value(std::int16_t{2}) + Value(std::int16_t{3}),
         Value(std::int16_t{5})},
        {"16-bit overflow grows to 32-bit", Value(std::int16_t{32767}) + Value(std::int16_t{1}),
         Value(std::int32_t{32768})},
        {"32-bit overflow grows to double",
         Value(std::numeric_limits<std::int32_t>::max()) + Value(std::int32_t{1}),
         Value(2147483648.0)},
        {"true + true", Value::boolean(true) + Value::boolean(true), Value(std::int16_t{-2})},
        {"empty - x is 0 - x", empty - Value(3.0), Value(-3.0)},
        {"x - empty", Value("12") - empty, Value(12.0)},
        {"empty * x is 0", empty * Value(4.0), Value(0.0)},
        {"16-bit product", Value(std::int16_t{300}) * Value(std::int16_t{300}),
         Value(std::int32_t{90000})},
        {"date * number is a number", Value::date(2.0) * Value(2.0), Value(4.0)},
        {"empty / x is 0", empty / Value(4.0), Value(0.0)},
        {"division is double", Value(std::int16_t{7}) / Value(std::int16_t{2}), Value(3.5)},
    };
    for (const SumRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result, row.expected);
    }
    // A bar's length as a share of the longest: 6765 * (1/24) / (4/24) = 6765 / 4 = 1691.25. The
    // product of a number and a date is a plain number, so the result is no date. 1/24 has no
    // exact binary form, hence the comparison with tolerance.
    const Value bar = Value(6765.0) * Value::date(1.0 / 24) / Value::date(4.0 / 24);
    EXPECT_EQ(bar.kind(), Value::Kind::Double);
    EXPECT_DOUBLE_EQ(bar.toDouble(), 1691.25);
}

TEST(Value, ArithmeticFailures) {
    // An empty divisor counts as 0 and fails like one.
    expectFailure(11, [] { Value(1.0) / Value(); });
    expectFailure(11, [] { Value(1.0) / Value(0.0); });
    // Zero over zero is a division by zero as well and yields no NaN.
    expectFailure(11, [] { Value(0.0) / Value(std::int16_t{0}); });
    expectFailure(13, [] { Value("abc") + Value(1.0); });
    expectFailure(13, [] { Value::array(1, 1) + Value(1.0); });
    // Empty does not simply take over the other operand here: an array fails on either side.
    expectFailure(13, [] { Value() + Value::array(1, 1); });
    expectFailure(13, [] { Value::object(nullptr) - Value(); });
    // 1e309 is beyond the range of a double and must fail as an overflow, not become infinity.
    expectFailure(6, [] { Value(1e308) * Value(10.0); });
}

TEST(Value, SummedDurationsFormatAsTimeOfDay) {
    Value record = Value::array(2, 10);
    // 13 hours, 0 and 12 hours make 25/24 of a day. The format shows the time of day and drops the
    // whole day, hence 01:00:00.
    record.set(1, 0, Value::date(13.0 / 24));
    record.set(1, 1, Value(0.0));
    record.set(1, 3, Value::date(12.0 / 24));
    // The total starts as Empty and becomes a date with the first cell. The plain 0.0 in row 1 and
    // the cells that were not set leave that kind as it is.
    Value total;
    for (int r = 0; r < 8; ++r) {
        total = total + record.at(1, r);
    }
    EXPECT_EQ(total.kind(), Value::Kind::Date);
    EXPECT_EQ(total.format("hh:mm:ss"), "01:00:00");
}

TEST(Value, ArrayCellsAndBounds) {
    Value a = Value::array(2, 10);
    // Dimensions are numbered from 1 and cells from 0: dimension 1 is the columns with last index
    // 1, dimension 2 the rows with last index 9.
    EXPECT_EQ(a.upperBound(1), 1);
    EXPECT_EQ(a.upperBound(2), 9);
    EXPECT_EQ(a.columns(), 2);
    EXPECT_EQ(a.rows(), 10);
    EXPECT_TRUE(a.at(1, 9).isEmpty());
    a.set(1, 9, Value(7.5));
    a.set(0, 9, Value("x"));
    EXPECT_EQ(a.at(1, 9), Value(7.5));
    EXPECT_EQ(a.at(0, 9), Value("x"));
    EXPECT_TRUE(a.at(1, 8).isEmpty());
    // An array without cells has the upper bound -1, so a loop from 0 up to the bound does not
    // run.
    EXPECT_EQ(Value::array(0, 0).upperBound(1), -1);

    // Each pair lies one step outside the valid columns 0 to 1 or rows 0 to 9.
    const int outside[][2] = {{-1, 0}, {2, 0}, {0, -1}, {0, 10}};
    for (const auto& cell : outside) {
        SCOPED_TRACE(std::to_string(cell[0]) + "," + std::to_string(cell[1]));
        expectFailure(9, [&] { a.at(cell[0], cell[1]); });
        expectFailure(9, [&] { a.set(cell[0], cell[1], Value(1.0)); });
    }
    expectFailure(9, [&] { a.upperBound(0); });
    expectFailure(9, [&] { a.upperBound(3); });
    expectFailure(9, [] { Value::array(-1, 2); });
    // On a value that is no array the kind is what fails, with 13, even where the index would be
    // in range.
    expectFailure(13, [] { Value(1.0).upperBound(1); });
    expectFailure(13, [] { Value().at(0, 0); });
    expectFailure(13, [] { Value("x").set(0, 0, Value()); });
    expectFailure(13, [] { Value().columns(); });
}

TEST(Value, ArrayCopiesShareUntilWritten) {
    Value a = Value::array(1, 1);
    a.set(0, 0, Value(1.0));
    Value b = a;
    EXPECT_EQ(a, b);
    // Writing to b must give it cells of its own first, or a would change along with it.
    b.set(0, 0, Value(2.0));
    EXPECT_EQ(a.at(0, 0), Value(1.0));
    EXPECT_EQ(b.at(0, 0), Value(2.0));
    EXPECT_NE(a, b);

    // An array put into one of its own cells holds the array as it was.
    a.set(0, 0, a);
    EXPECT_EQ(a.at(0, 0).at(0, 0), Value(1.0));

    // Cells filled in place are column-major, and a copy taken before keeps its own.
    Value c = Value::array(2, 3);
    // This copy shares its cells with c, so writableCells has to part the two before it hands out
    // the span.
    const Value before = c;
    const std::span<Value> cells = c.writableCells();
    ASSERT_EQ(cells.size(), 6u);
    // Column 1 times 3 rows plus row 2 is index 5, the last of the six cells.
    cells[1 * 3 + 2] = Value("C3");
    cells[0] = Value(1.0);
    EXPECT_EQ(c.at(1, 2), Value("C3"));
    EXPECT_EQ(c.at(0, 0), Value(1.0));
    EXPECT_TRUE(before.at(1, 2).isEmpty());
    EXPECT_TRUE(before.at(0, 0).isEmpty());
    expectFailure(13, [] { Value(1.0).writableCells(); });
}

TEST(Value, EqualityNeedsTheSameKindAndContent) {
    EXPECT_EQ(Value(1.0), Value(1.0));
    EXPECT_NE(Value(1.0), Value(std::int16_t{1}));
    EXPECT_NE(Value(1.0), Value::date(1.0));
    EXPECT_NE(Value(), Value(""));
    EXPECT_EQ(Value::boolean(true), Value::boolean(true));
    EXPECT_NE(Value::boolean(true), Value::boolean(false));
    Value a = Value::array(1, 2);
    Value b = Value::array(1, 2);
    EXPECT_EQ(a, b);
    b.set(0, 1, Value("x"));
    EXPECT_NE(a, b);
    // Both have two empty cells, so the shape alone makes them differ.
    EXPECT_NE(Value::array(1, 2), Value::array(2, 1));
}

TEST(Value, ObjectReferences) {
    const auto dummy = std::make_shared<Dummy>();
    EXPECT_EQ(Value::object(dummy).object(), dummy);
    // A null reference is still an object and can be read back. Failure 424 is for values of
    // another kind, Empty among them.
    EXPECT_EQ(Value::object(nullptr).object(), nullptr);
    EXPECT_EQ(Value::object(dummy), Value::object(dummy));
    expectFailure(424, [] { Value(1.0).object(); });
    expectFailure(424, [] { Value().object(); });
    expectFailure(13, [&] { Value::object(dummy).toText(); });
}

} // namespace
} // namespace rotavist
