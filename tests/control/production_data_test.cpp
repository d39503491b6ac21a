/*
 * Checks what the control does with the record its production source delivers: a well-formed
 * record fills the labels and bars, a malformed or unreadable one sets DatenFehler and hides them.
 * The cases show a control, put a record into range 0, raise new data, and then look at the state
 * and the controls. Hiding leaves captions and bar widths as they were, so visibility and text are
 * checked apart.
 */
#include "control_fixture.h"

namespace rotavist::testing {
namespace {

class ProductionData : public ControlTest {
protected:
    // A shown control with a good record on display: rows 1 and 2 in use.
    void showGoodRecord() {
        createAndShow();
        deliver(hoursRecord({1, 3}));
        ASSERT_FALSE(state().DatenFehler);
        ASSERT_TRUE(label("DrehBeschriftung", 1).placement().visible);
    }
    void expectValuesHidden() {
        for (int i = 1; i <= record::kRows; ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            EXPECT_FALSE(label("DrehBeschriftung", i).placement().visible);
            EXPECT_FALSE(label("Zeit", i).placement().visible);
            EXPECT_FALSE(bar(i).placement().visible);
        }
        EXPECT_FALSE(label("DrehGesammt").placement().visible);
        EXPECT_FALSE(label("DurchZahl").placement().visible);
    }
};

TEST_F(ProductionData, NewDataReadsRangeZeroOfTheProductionSource) {
    createAndShow();
    // Drops the calls that created and opened the sources, so that the comparison below sees just
    // the read. Object #2 is the production source, as the shift source is created first.
    acquisition.clearCalls();
    deliver(hoursRecord({1}));
    EXPECT_EQ(acquisition.calls(), std::vector<std::string>{"ReadRange #2 0"});
    EXPECT_FALSE(state().DatenFehler);
    EXPECT_EQ(state().Daten, hoursRecord({1}));
    EXPECT_EQ(label("DrehBeschriftung", 1).caption(), "100");
    EXPECT_TRUE(label("DrehBeschriftung", 1).placement().visible);
}

TEST_F(ProductionData, MalformedRecordHidesEveryValueAndKeepsTheTexts) {
    Value emptyFirst = hoursRecord({1, 3});
    emptyFirst.set(0, 0, Value());
    struct Row {
        const char* name;
        std::optional<Value> record; // none: the read fails
    };
    // A good record has kLastColumn + 1 columns and kRecordRows rows. The first two entries miss
    // that by one in a single dimension, so a check of the other dimension alone would let them
    // through.
    const std::vector<Row> rows{
        {"a row short", Value::array(record::kLastColumn + 1, record::kRecordRows - 1)},
        {"a column more", Value::array(record::kLastColumn + 2, record::kRecordRows)},
        {"empty first cell", emptyFirst},
        {"no array", Value("D13")},
        {"nothing read", Value()},
        {"failing read", std::nullopt}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        showGoodRecord();
        if (row.record)
            dataSource().setRange(0, *row.record);
        else
            acquisition.readFailures().failNextCall(Failure(-2147467259, "Sheet gone", "MevoxLib"));
        dataSource().raiseNewData();
        EXPECT_TRUE(state().DatenFehler);
        expectValuesHidden();
        // These texts are left from showGoodRecord(): hours 1 and 3 put 03:00:00 in row 2 and 1 +
        // 3 = 4 hours in the total.
        EXPECT_EQ(label("DrehBeschriftung", 2).caption(), "200");
        EXPECT_EQ(label("Zeit", 2).caption(), "03:00:00");
        EXPECT_EQ(label("DrehGesammt").caption(), "04:00:00");
        EXPECT_EQ(label("DurchZahl").caption(), "42.5");
        EXPECT_EQ(bar(2).placement().width, 8055);
        // No report: the fault flag is the only trace.
        expectNoFurtherReports();
        restart();
    }
}

TEST_F(ProductionData, ZeroOrEmptyTextInTheFirstCellIsAValue) {
    // Unlike the unset Value() of emptyFirst above, these two hold something, so the record is
    // good and their text becomes the caption of row 1.
    for (const Value& first : {Value(0.0), Value("")}) {
        SCOPED_TRACE(first.toText());
        createAndShow();
        Value data = hoursRecord({1});
        data.set(0, 0, first);
        deliver(data);
        EXPECT_FALSE(state().DatenFehler);
        EXPECT_EQ(label("DrehBeschriftung", 1).caption(), first.toText());
        EXPECT_TRUE(label("DrehBeschriftung", 1).placement().visible);
        restart();
    }
}

TEST_F(ProductionData, GoodRecordAfterAFaultShowsItsRowsAgain) {
    showGoodRecord();
    deliver(Value::array(record::kLastColumn + 1, record::kRecordRows - 1)); // a row short
    // Rows with 0 hours stay hidden, so rows 2 and 4 are shown and the total is 0 + 2 + 0 + 6 = 8
    // hours.
    deliver(hoursRecord({0, 2, 0, 6}));
    EXPECT_FALSE(state().DatenFehler);
    const std::vector<bool> shown{false, true, false, true, false, false, false, false};
    for (int i = 1; i <= record::kRows; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(label("DrehBeschriftung", i).placement().visible, shown[i - 1]);
        EXPECT_EQ(bar(i).placement().visible, shown[i - 1]);
    }
    EXPECT_EQ(label("DrehGesammt").caption(), "08:00:00");
    EXPECT_TRUE(label("DrehGesammt").placement().visible);
    EXPECT_TRUE(label("DurchZahl").placement().visible);
}

TEST_F(ProductionData, FaultyRecordLeavesDateAndTimesAlone) {
    createAndShow();
    // Times are fractions of a day: 0.25 is 06:00. Both labels are fed by the shift source, so a
    // fault in the production record must not touch them.
    deliverShift(cells(1, 1, {Value::date(Value::dateSerial(2020, 12, 26))}),
                 cells(2, 1, {Value::date(0.25), Value::date(14 * kHour)}));
    deliver(Value::array(record::kLastColumn + 2, record::kRecordRows)); // a column more
    EXPECT_EQ(label("DatumAnzeige").caption(), "26.12.2020");
    EXPECT_EQ(label("ZeitAnzeige").caption(), "06:00:00-14:00:00");
}

} // namespace
} // namespace rotavist::testing
