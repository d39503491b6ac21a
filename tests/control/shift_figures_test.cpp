// A shift's figures worked out with the display's rules, from the ranges as the objects
// deliver them.
#include "rotavist/core/control/shift_figures.h"

#include "rotavist/core/control/shift_record.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace rotavist {
namespace {

// Times are fractions of a day, so an hour is 1/24 and 3 * kHour reads as 03:00:00.
constexpr double kHour = 1.0 / 24;

// A production record of the record's shape: captions "Row 1".. and the given durations.
Value record(std::initializer_list<Value> durations, Value summary = Value(98.5)) {
    // The array is sized and addressed by column first, then row. kLastColumn is an index counted
    // from 0, hence the + 1.
    Value cells = Value::array(record::kLastColumn + 1, record::kRecordRows);
    int r = 0;
    for (const auto& d : durations) {
        cells.set(record::kCaptionColumn, r, Value("Row " + std::to_string(r + 1)));
        cells.set(record::kDurationColumn, r, d);
        ++r;
    }
    // An empty first cell makes a record faulty, so a record without durations still gets its
    // first caption.
    if (r == 0)
        cells.set(record::kCaptionColumn, 0, Value("Row 1"));
    cells.set(record::kSummaryColumn, record::kSummaryRow, std::move(summary));
    return cells;
}

Value dateRange(double serial) {
    Value cells = Value::array(1, 1);
    cells.set(0, 0, Value::date(serial));
    return cells;
}

Value timesRange(Value start, Value end) {
    // One row of two cells: the start in column 0, the end in column 1.
    Value cells = Value::array(2, 1);
    cells.set(0, 0, std::move(start));
    cells.set(1, 0, std::move(end));
    return cells;
}

TEST(ShiftFigures, ShowsOnlyTheRowsWithTimeWithTheirShares) {
    // Row 2 is zero and row 3 empty, so both drop out. The total is 1 + 3 = 4 hours, which gives
    // shares of 25 and 75 percent.
    const auto figures =
        shiftFigures(record({Value(kHour), Value(0.0), Value(), Value(3 * kHour)}),
                     dateRange(47109), timesRange(Value::date(0.25), Value::date(7.0 / 12)), '.');
    ASSERT_FALSE(figures.recordFaulty);
    ASSERT_EQ(figures.rows.size(), 2u);
    EXPECT_EQ(figures.rows[0].row, 1);
    EXPECT_EQ(figures.rows[0].caption, "Row 1");
    EXPECT_EQ(figures.rows[0].durationText, "01:00:00");
    EXPECT_EQ(figures.rows[0].seconds, 3600);
    EXPECT_DOUBLE_EQ(*figures.rows[0].sharePercent, 25);
    // The entry keeps its number in the record, counted from 1: the second entry is row 4, not row
    // 2.
    EXPECT_EQ(figures.rows[1].row, 4);
    EXPECT_DOUBLE_EQ(*figures.rows[1].sharePercent, 75);
    EXPECT_EQ(figures.totalText, "04:00:00");
    EXPECT_EQ(figures.totalSeconds, 14400);
    EXPECT_TRUE(figures.totalShown);
    EXPECT_EQ(figures.summaryText, "98.5");
    EXPECT_TRUE(figures.summaryShown);
    EXPECT_DOUBLE_EQ(*figures.date, 47109);
    EXPECT_DOUBLE_EQ(*figures.start, 0.25);
}

TEST(ShiftFigures, TheTextsDropWholeDaysButTheSecondsKeepThem) {
    // 20 + 5 hours are 25. The text shows what is left after a whole day, 01:00:00, while the
    // seconds stay at 90000.
    const auto figures = shiftFigures(record({Value(20 * kHour), Value(5 * kHour)}), {}, {}, '.');
    EXPECT_EQ(figures.totalText, "01:00:00");
    EXPECT_EQ(figures.totalSeconds, 25 * 3600);
    EXPECT_EQ(figures.rows[0].durationText, "20:00:00");
}

TEST(ShiftFigures, ARecordOfTheWrongShapeIsFaulty) {
    struct Case {
        const char* what;
        Value cells;
        bool faulty;
    };
    // These three have the right shape and differ in the first cell alone. A cell without a value
    // makes the record faulty; a zero or an empty text counts as a value.
    Value emptyFirst = record({Value(kHour)});
    emptyFirst.set(0, 0, Value());
    Value zeroFirst = record({Value(kHour)});
    zeroFirst.set(0, 0, Value(0.0));
    Value emptyText = record({Value(kHour)});
    emptyText.set(0, 0, Value(""));
    const Case cases[] = {
        {"nothing read", Value(), true},
        {"a row short", Value::array(record::kLastColumn + 1, record::kRecordRows - 1), true},
        {"a column more", Value::array(record::kLastColumn + 2, record::kRecordRows), true},
        {"no array", Value("text"), true},
        {"D13 empty", emptyFirst, true},
        {"D13 zero", zeroFirst, false},
        {"D13 the empty text", emptyText, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto figures = shiftFigures(c.cells, {}, {}, '.');
        EXPECT_EQ(figures.recordFaulty, c.faulty);
        if (c.faulty) {
            // No row is taken from a faulty record, not even one whose duration is good.
            EXPECT_TRUE(figures.rows.empty());
        }
    }
}

TEST(ShiftFigures, DateAndTimesAreMissingAsTheDisplayShowsNone) {
    // One column and two rows, where the date is expected as a single cell. The date is refused
    // although its first cell holds a good one.
    Value twoRows = Value::array(1, 2);
    twoRows.set(0, 0, Value::date(47109));
    const auto malformed =
        shiftFigures(record({Value(kHour)}), twoRows, timesRange(Value(), Value::date(0.5)), '.');
    EXPECT_FALSE(malformed.date);
    // The start is empty and the end is 0.5, yet both are missing: the times are taken as a pair
    // or not at all.
    EXPECT_FALSE(malformed.start);
    EXPECT_FALSE(malformed.end);
    const auto good = shiftFigures(record({Value(kHour)}), dateRange(47109),
                                   timesRange(Value::date(0.25), Value::date(0.5)), '.');
    EXPECT_TRUE(good.date);
    EXPECT_DOUBLE_EQ(*good.end, 0.5);
}

TEST(ShiftFigures, SummaryAndTotalFollowTheDisplaysVisibility) {
    // A summary of zero still gets its text, "0"; the flag alone says that it is hidden. The last
    // argument is the decimal sign, so 12.5 below becomes "12,5".
    const auto zero = shiftFigures(record({Value(0.0)}, Value(0.0)), {}, {}, ',');
    EXPECT_TRUE(zero.rows.empty());
    EXPECT_FALSE(zero.totalShown);
    EXPECT_FALSE(zero.summaryShown);
    EXPECT_EQ(zero.summaryText, "0");
    const auto comma = shiftFigures(record({Value(kHour)}, Value(12.5)), {}, {}, ',');
    EXPECT_EQ(comma.summaryText, "12,5");
    EXPECT_TRUE(comma.summaryShown);
}

TEST(ShiftFigures, ANegativeTotalGivesNoShare) {
    // A total of 0 with rows that have time: the display cannot work out a bar either.
    const auto figures = shiftFigures(record({Value(kHour), Value(-kHour)}), {}, {}, '.');
    // A negative duration is not zero, so its row is kept. One hour and minus one hour sum to 0,
    // which leaves nothing to divide by.
    ASSERT_EQ(figures.rows.size(), 2u);
    EXPECT_FALSE(figures.rows[0].sharePercent);
    EXPECT_FALSE(figures.totalShown);
}

} // namespace
} // namespace rotavist
