/*
 * Delivers records to a shown control and checks what its labels and bars make of them: captions,
 * durations, bar widths as shares of the total, visibility, and the errors reported on the way.
 * Many tests also count property writes, because the display leaves out writes that would change
 * nothing and remembers the last record it showed completely. A record is built by one of the
 * helpers and handed over with deliver(), which needs a control already shown. Where a test runs
 * several cases, restart() comes before the next createAndShow().
 */
#include "control_fixture.h"

#include <map>

namespace rotavist::testing {
namespace {

class ValueDisplay : public ControlTest {
protected:
    // Durations in units of 1/65536 day, exact in binary, so bar values can be exact halves.
    static Value unitsRecord(const std::vector<double>& units) {
        std::vector<std::pair<Value, Value>> rows;
        // A day has 65536 units, so the 7 and 21473 units used below sum to 21480, or 07:51:58
        // with the fraction of a second dropped.
        for (std::size_t r = 0; r < units.size(); ++r)
            rows.emplace_back(Value("class " + std::to_string(r + 1)),
                              Value::date(units[r] / 65536));
        return record(rows, Value(1.0));
    }
    // Hours on the first and the last display row alone.
    static Value firstAndLast(double first, double last) {
        // Every row between the two stays at zero and so hidden, which shows that the last row is
        // handled like the first.
        std::vector<double> hours(record::kRows, 0.0);
        hours.front() = first;
        hours.back() = last;
        return hoursRecord(hours);
    }
    // The display rows shown, in row order.
    std::vector<int> rowsShown() {
        std::vector<int> shown;
        for (int i = 1; i <= record::kRows; ++i) {
            // The caption stands for the whole row. Its time and its bar must agree with it, so a
            // row shown in part fails here and does not slip into the result.
            const bool caption = label("DrehBeschriftung", i).placement().visible;
            EXPECT_EQ(label("Zeit", i).placement().visible, caption) << "row " << i;
            EXPECT_EQ(bar(i).placement().visible, caption) << "row " << i;
            if (caption)
                shown.push_back(i);
        }
        return shown;
    }
};

TEST_F(ValueDisplay, RowsShowTheirShareOfTheTotal) {
    struct Row {
        const char* name;
        Value record;
        std::string total;
        std::vector<int> shown;
        std::vector<float> widths; // of the rows shown, in row order
    };
    // The full bar is 10740 wide, so 1 and 3 hours give 2685 and 8055. With 1/64 and 4295/64 units
    // the shares come to exactly 2.5 and 10737.5, and the halves go to the even neighbours 2 and
    // 10738. Likewise 3.5 becomes 4 and 10736.5 becomes 10736. With 20 and 5 hours the text wraps
    // to 01:00:00, but the bars still divide by 25: 10740 * 20 / 25 = 8592.
    const std::vector<Row> rows{
        {"one hour alone", hoursRecord({0, 0, 1}), "01:00:00", {3}, {10740}},
        {"a quarter and three quarters", hoursRecord({1, 3}), "04:00:00", {1, 2}, {2685, 8055}},
        {"2.5 and 10737.5 round to even",
         unitsRecord({1.0 / 64, 4295.0 / 64}),
         "00:01:28",
         {1, 2},
         {2, 10738}},
        {"3.5 and 10736.5 round to even", unitsRecord({7, 21473}), "07:51:58", {1, 2}, {4, 10736}},
        {"25 hours wrap to one",
         firstAndLast(20, 5),
         "01:00:00",
         {1, record::kRows},
         {8592, 2148}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        createAndShow();
        deliver(row.record);
        EXPECT_EQ(label("DrehGesammt").caption(), row.total);
        EXPECT_TRUE(label("DrehGesammt").placement().visible);
        EXPECT_EQ(rowsShown(), row.shown);
        std::vector<float> widths;
        for (const int i : row.shown)
            widths.push_back(bar(i).placement().width);
        EXPECT_EQ(widths, row.widths);
        restart();
    }
}

TEST_F(ValueDisplay, RowShowsCaptionTextAndDuration) {
    createAndShow();
    // A day has 1440 minutes and 86400 seconds, so this is 2 hours, 30 minutes and 15 seconds. A
    // caption may be a number or a text; a whole number is shown without decimals.
    deliver(record({{Value(1250.0), Value::date(2 * kHour + 30.0 / 1440 + 15.0 / 86400)},
                    {Value("Stillstand"), Value::date(kHour)}},
                   Value(987.25)));
    EXPECT_EQ(label("DrehBeschriftung", 1).caption(), "1250");
    EXPECT_EQ(label("Zeit", 1).caption(), "02:30:15");
    EXPECT_EQ(label("DrehBeschriftung", 2).caption(), "Stillstand");
    EXPECT_EQ(label("Zeit", 2).caption(), "01:00:00");
    EXPECT_EQ(label("DurchZahl").caption(), "987.25");
    EXPECT_TRUE(label("DurchZahl").placement().visible);
}

TEST_F(ValueDisplay, FullBarIsTheBarWidthOfTheScreen) {
    // A single row has the whole total and so fills its bar. The widths are not all in proportion
    // to the screen: 1024 gives 0.8 of 10740, but 800 would give 6712.5 and not 6765.
    for (const auto& [resolution, full] :
         {std::pair{800, 6765.0f}, {1024, 8592.0f}, {1280, 10740.0f}}) {
        SCOPED_TRACE(resolution);
        platform.variables().set(var::kResolution, int16(resolution));
        createAndShow();
        deliver(hoursRecord({1}));
        EXPECT_FLOAT_EQ(bar(1).placement().width, full);
        restart();
    }
}

TEST_F(ValueDisplay, AllDurationsZeroHidesRowsAndTotal) {
    createAndShow();
    deliver(hoursRecord({1, 3}));
    // No row has time now, so the total is zero and nothing may be divided by it.
    deliver(hoursRecord({}, Value(12.0)));
    EXPECT_TRUE(rowsShown().empty());
    EXPECT_EQ(label("DrehGesammt").caption(), "00:00:00");
    EXPECT_FALSE(label("DrehGesammt").placement().visible);
    // The hidden rows keep what they showed.
    EXPECT_EQ(label("Zeit", 2).caption(), "03:00:00");
    // Three quarters of 10740, still from the first record: a row without time is hidden but not
    // written to.
    EXPECT_EQ(bar(2).placement().width, 8055);
    // The summary does not depend on the total and stays visible when the total is hidden.
    EXPECT_EQ(label("DurchZahl").caption(), "12");
    EXPECT_TRUE(label("DurchZahl").placement().visible);
}

TEST_F(ValueDisplay, SummaryOfZeroOrNothingIsHidden) {
    // The caption is written in both cases, as "0" or as an empty text. Hiding the label is a
    // separate step.
    for (const Value& summary : {Value(0.0), Value()}) {
        SCOPED_TRACE(summary.isEmpty() ? "empty" : "zero");
        createAndShow();
        deliver(hoursRecord({1}, summary));
        EXPECT_EQ(label("DurchZahl").caption(), summary.toText());
        EXPECT_FALSE(label("DurchZahl").placement().visible);
        restart();
    }
}

TEST_F(ValueDisplay, WritesCaptionsAndWidthsOnlyWhenTheyChange) {
    createAndShow();
    deliver(hoursRecord({1, 3}));
    auto& caption1 = label("DrehBeschriftung", 1);
    // The counts are taken after the first pass, so they already hold the writes of the showing
    // and of the first record. What follows is measured against them.
    const int captions = caption1.writeCount("Caption");
    const int times = label("Zeit", 2).writeCount("Caption");
    const int total = label("DrehGesammt").writeCount("Caption");
    const int summary = label("DurchZahl").writeCount("Caption");
    const int width = bar(2).writeCount("Width");
    const int visible = caption1.writeCount("Visible");
    deliver(hoursRecord({1, 3}));
    EXPECT_EQ(caption1.writeCount("Caption"), captions);
    EXPECT_EQ(label("Zeit", 2).writeCount("Caption"), times);
    EXPECT_EQ(label("DrehGesammt").writeCount("Caption"), total);
    EXPECT_EQ(label("DurchZahl").writeCount("Caption"), summary);
    EXPECT_EQ(bar(2).writeCount("Width"), width);
    // Visibility is written every time.
    EXPECT_EQ(caption1.writeCount("Visible"), visible + 1);

    // Row 2 goes from 3 hours to 1 and its bar from 8055 to 5370, one write each. The caption of
    // row 1 is the same as before and is not written.
    deliver(hoursRecord({1, 1}));
    EXPECT_EQ(label("Zeit", 2).writeCount("Caption"), times + 1);
    EXPECT_EQ(bar(2).writeCount("Width"), width + 1);
    EXPECT_EQ(caption1.writeCount("Caption"), captions);
}

// The same record again writes visibility only; what decides the other writes is the last
// pass that ran in full and without a failure, and nothing between the two.
TEST_F(ValueDisplay, SameRecordAgainRepeatsTheVisibilityOfItsLastPass) {
    // The three cases cover a pass that hides some rows, one that shows all eight and one that
    // shows none.
    const struct {
        const char* what;
        std::vector<double> hours;
    } cases[] = {{"some rows", {1, 0, 3}}, {"every row", {1, 1, 1, 1, 1, 1, 1, 2}}, {"none", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        createAndShow();
        deliver(hoursRecord(c.hours));
        const std::vector<int> shown = rowsShown();
        const bool total = label("DrehGesammt").placement().visible;
        // A faulty record between the two hides everything; the second shows it all again.
        deliver(Value::array(record::kLastColumn + 1, record::kRecordRows - 1)); // a row short
        EXPECT_TRUE(rowsShown().empty());
        // Counted after the faulty record, so that the writes which hid the rows are not mistaken
        // for those of the next delivery.
        const int visible = label("Zeit", 1).writeCount("Visible");
        const int captions = label("Zeit", 1).writeCount("Caption");
        deliver(hoursRecord(c.hours));
        EXPECT_EQ(rowsShown(), shown);
        EXPECT_EQ(label("DrehGesammt").placement().visible, total);
        EXPECT_TRUE(label("DurchZahl").placement().visible);
        EXPECT_EQ(label("Zeit", 1).writeCount("Visible"), visible + 1);
        // The faulty record wrote no caption, so the label still holds the right text and needs no
        // new one.
        EXPECT_EQ(label("Zeit", 1).writeCount("Caption"), captions);
        restart();
    }
}

// A record that differs from the last in some cells: the display writes and shows what it
// would after forgetting what it showed, and reports the same.
TEST_F(ValueDisplay, ChangedRecordIsShownAsAfterForgettingTheLastPass) {
    // Changes its own parameter and hands it back, so that a changed record can be written as a
    // single expression in the table below.
    const auto with = [](Value data, int column, int r, Value cell) {
        data.set(column, r, std::move(cell));
        return data;
    };
    using record::kCaptionColumn;
    using record::kDurationColumn;
    // Row 2 has no time here, so its new caption arrives while the row is hidden. When the row
    // returns it must show this caption and not the one from before.
    const Value hidden = with(hoursRecord({1, 0}), kCaptionColumn, 1, Value("hidden"));
    const struct {
        const char* what;
        std::vector<Value> earlier;
        Value next;
    } steps[] = {
        {"the summary alone", {hoursRecord({1, 3})}, hoursRecord({1, 3}, Value(43.0))},
        {"the summary to text", {hoursRecord({1, 3})}, hoursRecord({1, 3}, Value("n/a"))},
        {"a caption alone",
         {hoursRecord({1, 3})},
         with(hoursRecord({1, 3}), kCaptionColumn, 1, Value(7.0))},
        {"a duration and the total", {hoursRecord({1, 3, 2})}, hoursRecord({1, 4, 2})},
        {"two durations trade, the total stays", {hoursRecord({1, 3})}, hoursRecord({3, 1})},
        {"a row goes", {hoursRecord({1, 3, 2})}, hoursRecord({1, 0, 2})},
        {"a row comes back", {hoursRecord({1, 0, 2})}, hoursRecord({1, 3, 2})},
        {"a row comes back with the caption it got while hidden",
         {hoursRecord({1, 3}), hidden},
         with(hoursRecord({1, 1}), kCaptionColumn, 1, Value("hidden"))},
        {"after a pass with a failure", {hoursRecord({2, -1})}, hoursRecord({2, -1}, Value(1.0))},
        {"a duration that is no number",
         {hoursRecord({1, 3})},
         with(hoursRecord({1, 3}), kDurationColumn, 1, Value("x"))},
    };
    // What one delivery did: the number of writes by object and property, the caption, width and
    // visibility of each object afterwards, and the errors reported, in order.
    struct Outcome {
        std::map<std::string, int> writes;
        std::map<std::string, std::string> shown;
        std::vector<std::string> reports;
    };
    // Called with -1 before the delivery and with +1 after it, so that the difference is left. A
    // caption written 4 times before and 5 times after gives -4 + 5 = 1.
    const auto writesAndShown = [&](Outcome& outcome, int sign) {
        const auto add = [&](const std::string& name, const platform::SceneObject& object,
                             const char* member) {
            outcome.writes[name + " " + member] += sign * object.writeCount(member);
        };
        const auto show = [&](const std::string& name, const platform::Placement& placement,
                              const std::string& caption) {
            // Assigned and not added, so the values from the second call, after the delivery, are
            // the ones that stay.
            outcome.shown[name] = caption + " " + std::to_string(placement.width) + " " +
                                  (placement.visible ? "shown" : "hidden");
        };
        for (const char* name : {"DrehBeschriftung", "Zeit"})
            for (int i = 1; i <= record::kRows; ++i) {
                const std::string key = name + std::to_string(i);
                add(key, label(name, i), "Caption");
                add(key, label(name, i), "Visible");
                show(key, label(name, i).placement(), label(name, i).caption());
            }
        for (int i = 1; i <= record::kRows; ++i) {
            add("DrehBalken" + std::to_string(i), bar(i), "Width");
            add("DrehBalken" + std::to_string(i), bar(i), "Visible");
            show("DrehBalken" + std::to_string(i), bar(i).placement(), "");
        }
        for (const char* name : {"DrehGesammt", "DurchZahl"}) {
            add(name, label(name), "Caption");
            add(name, label(name), "Visible");
            show(name, label(name).placement(), label(name).caption());
        }
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Runs one step from a new showing: the earlier records, the event if asked for, then the
        // record under test. Both runs differ in that event alone, so any difference in the
        // outcome comes from what the display remembers.
        const auto pass = [&](bool forget) {
            createAndShow();
            for (const Value& earlier : step.earlier)
                deliver(earlier);
            if (forget) {
                // Any event makes the display forget what it showed.
                std::vector<Value> none;
                control->raiseEvent("Nobody", kNoIndex, "Nothing", none);
            }
            // Throws away the reports of the earlier records and of the event. The step with a
            // failing earlier record would otherwise carry its errors into the comparison.
            takeReports();
            Outcome outcome;
            writesAndShown(outcome, -1);
            deliver(step.next);
            writesAndShown(outcome, 1);
            for (const RecordedReport& report : takeReports())
                outcome.reports.push_back(std::to_string(report.number) + " " + report.description +
                                          " " + report.procedure + (report.first ? " first" : ""));
            restart();
            return outcome;
        };
        // The run that forgets serves as the expected result, so a new step needs just its records
        // and no counts worked out by hand.
        const Outcome remembered = pass(false);
        const Outcome forgotten = pass(true);
        // The counts must match even though one run remembers and the other does not: an unchanged
        // caption is left out in both, and remembering may not skip a write that a full pass
        // makes.
        EXPECT_EQ(remembered.writes, forgotten.writes);
        EXPECT_EQ(remembered.shown, forgotten.shown);
        EXPECT_EQ(remembered.reports, forgotten.reports);
    }
}

TEST_F(ValueDisplay, SameRecordWithAFailingStatementIsReportedEveryTime) {
    createAndShow();
    deliver(hoursRecord({1, 3}));
    // The total is 1 hour, so row 2 with -1 hour would need a negative width, which its bar
    // refuses. If this failed pass were remembered as complete, the second and third deliveries
    // would skip that statement and report nothing.
    for (int event = 1; event <= 3; ++event) {
        deliver(hoursRecord({2, -1}));
        const auto reports = takeReports();
        ASSERT_EQ(reports.size(), 1u) << "event " << event;
        EXPECT_EQ(reports[0].number, 380);
        EXPECT_EQ(reports[0].procedure, "WerteAnzeigen");
    }
}

TEST_F(ValueDisplay, SameRecordAfterAShiftChangeIsShownAsBefore) {
    createAndShow();
    deliver(hoursRecord({1, 3}));
    // The shift changes between two equal records. The second must still bring back rows, bars and
    // total in full.
    key(2).press();
    deliver(hoursRecord({1, 3}));
    EXPECT_EQ(rowsShown(), (std::vector<int>{1, 2}));
    EXPECT_EQ(bar(2).placement().width, 8055);
    EXPECT_EQ(label("DrehGesammt").caption(), "04:00:00");
}

TEST_F(ValueDisplay, RowComingBackShowsItsNewValues) {
    createAndShow();
    deliver(hoursRecord({1, 3}));
    // Row 2 has no time and is hidden. The next record gives it a caption, a time and a share that
    // all differ from those it last showed.
    deliver(hoursRecord({1, 0}));
    deliver(record({{Value(100.0), Value::date(kHour)}, {Value(250.0), Value::date(kHour)}},
                   Value(1.0)));
    EXPECT_TRUE(label("DrehBeschriftung", 2).placement().visible);
    EXPECT_EQ(label("DrehBeschriftung", 2).caption(), "250");
    EXPECT_EQ(label("Zeit", 2).caption(), "01:00:00");
    // Both rows have one hour of two, so each bar is half of 10740.
    EXPECT_EQ(bar(2).placement().width, 5370);
}

TEST_F(ValueDisplay, FaultyRecordWritesNoValue) {
    createAndShow();
    deliver(hoursRecord({1, 3}));
    const auto& zeit = label("Zeit", 1);
    const int captions = zeit.writeCount("Caption");
    const int widths = bar(1).writeCount("Width");
    deliver(Value::array(record::kLastColumn + 1, record::kRecordRows - 1)); // a row short
    EXPECT_EQ(zeit.writeCount("Caption"), captions);
    EXPECT_EQ(bar(1).writeCount("Width"), widths);
    // The total also keeps the text of the last good record, 1 + 3 hours.
    EXPECT_EQ(label("DrehGesammt").caption(), "04:00:00");
}

TEST_F(ValueDisplay, ZeroTotalWithRowsInUseIsReportedAndKeepsTheBars) {
    createAndShow();
    deliver(hoursRecord({1, 3}));
    // Both rows have time but sum to 0, so each share divides by zero. That makes one report for
    // each row, and the first of them is marked as first.
    deliver(hoursRecord({2, -2}));
    const std::string byZero = standardDescription(err::kDivisionByZero);
    expectReport(11, byZero, "Rotavist", "WerteAnzeigen", true);
    expectReport(11, byZero, "Rotavist", "WerteAnzeigen", false);
    // A failed division leaves the old widths of 1 and 3 hours in place. The statements around it
    // still run: row 1 already has its new time, 02:00:00.
    EXPECT_EQ(bar(1).placement().width, 2685);
    EXPECT_EQ(bar(2).placement().width, 8055);
    EXPECT_EQ(rowsShown(), (std::vector<int>{1, 2}));
    EXPECT_EQ(label("Zeit", 1).caption(), "02:00:00");
    EXPECT_FALSE(label("DrehGesammt").placement().visible);
}

TEST_F(ValueDisplay, NegativeWidthIsRefusedByTheBar) {
    createAndShow();
    deliver(hoursRecord({1, 3}));
    // The total is 2 - 1 = 1 hour, so row 1 has twice the total and row 2 a negative share.
    deliver(hoursRecord({2, -1}));
    expectReport(380, "Invalid property value", "Rotavist", "WerteAnzeigen", true);
    // Twice the total would be 21480, but the bar stops at its full width. Row 2 keeps the 8055 of
    // the first record because the bar refused the new value, and it is still shown.
    EXPECT_EQ(bar(1).placement().width, 10740);
    EXPECT_EQ(bar(2).placement().width, 8055);
    EXPECT_TRUE(bar(2).placement().visible);
    EXPECT_EQ(label("DrehGesammt").caption(), "01:00:00");
}

TEST_F(ValueDisplay, EmptyDurationsCountAsZero) {
    createAndShow();
    Value data = emptyRecord();
    // A record with an empty first cell would be faulty. With a caption there it has the right
    // shape and merely lacks its durations.
    data.set(0, 0, Value("only a caption"));
    deliver(data);
    EXPECT_TRUE(rowsShown().empty());
    EXPECT_EQ(label("DrehGesammt").caption(), "00:00:00");
    EXPECT_FALSE(label("DrehGesammt").placement().visible);
    EXPECT_EQ(label("DurchZahl").caption(), "");
    EXPECT_FALSE(label("DurchZahl").placement().visible);
}

TEST_F(ValueDisplay, DurationThatIsNoNumberIsReportedAndTheRestGoesOn) {
    createAndShow();
    Value data = hoursRecord({1, 2});
    // Column 1 holds the durations and rows count from 0, so this is the duration of row 2.
    data.set(1, 1, Value("abc"));
    deliver(data);
    // The total cannot be summed, so the first row's share cannot be computed either; the
    // row with the text is hidden.
    const std::string mismatch = standardDescription(err::kTypeMismatch);
    // The reports follow the order of the statements: summing the durations, dividing for row 1 by
    // a total left at zero, then testing the duration of row 2.
    expectReport(13, mismatch, "Rotavist", "WerteAnzeigen", true);
    expectReport(11, standardDescription(err::kDivisionByZero), "Rotavist", "WerteAnzeigen", false);
    expectReport(13, mismatch, "Rotavist", "WerteAnzeigen", false);
    EXPECT_EQ(rowsShown(), (std::vector<int>{1}));
    EXPECT_EQ(label("Zeit", 1).caption(), "01:00:00");
    // The summary is handled apart from the rows and is written in spite of the three failures.
    EXPECT_EQ(label("DurchZahl").caption(), "42.5");
}

TEST_F(ValueDisplay, RowLabelThatWasNotCreatedFailsOnlyItsOwnStatements) {
    // An object of the same name in the scene makes the framework refuse the control's Zeit(3).
    struct Quiet : EventSink {
        // The scene wants a receiver for the events of the extra label. No test looks at them.
        void raiseEvent(std::string_view, int, std::string_view, std::vector<Value>&) override {}
    } quiet;
    ChildDesign squatter;
    squatter.name = "Zeit";
    squatter.index = 3;
    // Has to come before create(), or the control's own label would be the first to take the name.
    scene().createChild(squatter, quiet);
    create();
    control->show();
    // Drops what creating and showing reported, so that the reports below belong to the delivery
    // alone.
    takeReports();

    deliver(hoursRecord({1, 1, 1}));
    // Its caption test fails and so counts as true, then the caption and the visibility fail.
    const std::string missing = standardDescription(err::kMemberMissing) + " (Zeit(3))";
    for (int i = 0; i < 3; ++i)
        expectReport(438, missing, "Rotavist", "WerteAnzeigen", false);
    EXPECT_EQ(label("Zeit", 2).caption(), "01:00:00");
    EXPECT_EQ(label("DrehBeschriftung", 3).caption(), "300");
    EXPECT_TRUE(label("DrehBeschriftung", 3).placement().visible);
    EXPECT_TRUE(bar(3).placement().visible);
    // The share of row 3 is worked out although its time label is missing: 10740 / 3 = 3580.
    EXPECT_EQ(bar(3).placement().width, 3580);
    EXPECT_EQ(label("DrehGesammt").caption(), "03:00:00");
}

} // namespace
} // namespace rotavist::testing
