/*
 * Checks how the date and time captions follow the shift source. When that source raises new data,
 * the control reads range 0 for the date and range 1 for start and end, and each range sets its
 * own caption, state values and fault flag. A range that cannot be read or has the wrong shape or
 * content shows "none" without disturbing the other. The production rows belong to the data source
 * and must stay as they are.
 */
#include "control_fixture.h"

namespace rotavist::testing {
namespace {

class ShiftData : public ControlTest {
protected:
    // Day and month differ, so a format that swaps them is noticed.
    static Value date() { return cells(1, 1, {Value::date(Value::dateSerial(2021, 3, 7))}); }
    // A night shift: the end, 6/24 of a day, is smaller than the start, 22/24, and must still be
    // accepted.
    static Value times() { return cells(2, 1, {Value::date(22 * kHour), Value::date(6 * kHour)}); }
};

TEST_F(ShiftData, DateFormatFollowsTheLine) {
    struct Row {
        const char* name;
        std::int16_t format;
        std::string shown;
    };
    // Format 1 and format 2 have their own layouts; the other values tried, including a negative
    // one, fall back to month first with hyphens.
    const Row rows[] = {{"day first", 1, "07.03.2021"},
                        {"year first", 2, "2021/03/07"},
                        {"zero", 0, "03-07-2021"},
                        {"three", 3, "03-07-2021"},
                        {"negative", -1, "03-07-2021"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform.variables().set(var::kDateFormat, int16(row.format));
        createAndShow();
        // Leaves just the reads caused by the delivery in the call list.
        acquisition.clearCalls();
        deliverShift(date(), times());
        EXPECT_EQ(label("DatumAnzeige").caption(), row.shown);
        EXPECT_EQ(label("ZeitAnzeige").caption(), "22:00:00-06:00:00");
        // The number is asked for because each row creates new objects.
        const std::string shift = "#" + std::to_string(shiftSource().number());
        // One event reads each range once, the date before the times.
        EXPECT_EQ(acquisition.calls(), (std::vector<std::string>{"ReadRange " + shift + " 0",
                                                                 "ReadRange " + shift + " 1"}));
        EXPECT_FALSE(state().DatumFehler);
        EXPECT_FALSE(state().ZeitFehler);
        // The state keeps the values themselves, so they are the same for every display format.
        EXPECT_EQ(state().SchichtDatum, Value::date(Value::dateSerial(2021, 3, 7)));
        EXPECT_EQ(state().SchichtBeginn, Value::date(22 * kHour));
        EXPECT_EQ(state().SchichtEnde, Value::date(6 * kHour));
        restart();
    }
}

TEST_F(ShiftData, DateAndTimesAreIndependent) {
    struct Row {
        const char* name;
        std::optional<Value> date, times; // none: the read of that range fails
        std::string dateShown, timesShown;
    };
    // The date must be a 1 x 1 array holding a date: an extra cell, an empty cell, a bare number
    // or plain text is a fault even where the first cell would do. The times need both cells, so
    // an empty start also takes away a valid end.
    const std::vector<Row> rows{
        {"date of 1 x 2", cells(1, 2, {Value::date(44000), Value::date(44001)}), times(), "none",
         "22:00:00-06:00:00"},
        {"date of 2 x 1", cells(2, 1, {Value::date(44000), Value::date(44001)}), times(), "none",
         "22:00:00-06:00:00"},
        {"empty date cell", cells(1, 1, {Value()}), times(), "none", "22:00:00-06:00:00"},
        {"date read fails", std::nullopt, times(), "none", "22:00:00-06:00:00"},
        {"date no array", Value(44000.0), times(), "none", "22:00:00-06:00:00"},
        {"empty start time", date(), cells(2, 1, {Value(), Value::date(0.25)}), "07.03.2021",
         "none"},
        {"times of 1 x 1", date(), cells(1, 1, {Value::date(0.25)}), "07.03.2021", "none"},
        {"times read fail", date(), std::nullopt, "07.03.2021", "none"},
        {"text that is no date", cells(1, 1, {Value("yesterday")}), times(), "none",
         "22:00:00-06:00:00"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        createAndShow();
        if (row.date)
            shiftSource().setRange(0, *row.date);
        if (row.times)
            shiftSource().setRange(1, *row.times);
        // The event is raised directly, because deliverShift() would fill both ranges and no read
        // could fail.
        shiftSource().raiseNewData();
        EXPECT_EQ(label("DatumAnzeige").caption(), row.dateShown);
        EXPECT_EQ(label("ZeitAnzeige").caption(), row.timesShown);
        // Each flag must agree with its own caption, which also shows that a fault in one range
        // does not spread to the other.
        EXPECT_EQ(state().DatumFehler, row.dateShown == "none");
        EXPECT_EQ(state().ZeitFehler, row.timesShown == "none");
        // Faults are flags, never reports.
        expectNoFurtherReports();
        restart();
    }
}

TEST_F(ShiftData, FaultyDateTouchesNothingElse) {
    createAndShow();
    deliver(hoursRecord({1, 3}));
    deliverShift(date(), times());
    // The number of writes is compared as well as the final state, since hiding the row and
    // showing it again would end up visible too.
    const int visible = label("Zeit", 1).writeCount("Visible");
    deliverShift(cells(1, 2, {Value::date(1), Value::date(2)}), times());
    EXPECT_EQ(label("DatumAnzeige").caption(), "none");
    EXPECT_EQ(label("Zeit", 1).writeCount("Visible"), visible);
    EXPECT_TRUE(label("Zeit", 1).placement().visible);
}

TEST_F(ShiftData, SameDataIsWrittenAgain) {
    createAndShow();
    deliverShift(date(), times());
    const int dates = label("DatumAnzeige").writeCount("Caption");
    const int times_ = label("ZeitAnzeige").writeCount("Caption");
    // The ranges set before are still in the object, so this event delivers identical data. The
    // captions are written once more without being compared with the old text.
    shiftSource().raiseNewData();
    EXPECT_EQ(label("DatumAnzeige").writeCount("Caption"), dates + 1);
    EXPECT_EQ(label("ZeitAnzeige").writeCount("Caption"), times_ + 1);
}

TEST_F(ShiftData, GoodDataAfterAFaultReplacesNone) {
    createAndShow();
    deliverShift(cells(1, 1, {Value()}), cells(2, 1, {Value(), Value()}));
    // Makes sure the fault was really on display; otherwise the recovery below would prove
    // nothing.
    ASSERT_EQ(label("DatumAnzeige").caption(), "none");
    deliverShift(date(), times());
    EXPECT_EQ(label("DatumAnzeige").caption(), "07.03.2021");
    EXPECT_EQ(label("ZeitAnzeige").caption(), "22:00:00-06:00:00");
}

} // namespace
} // namespace rotavist::testing
