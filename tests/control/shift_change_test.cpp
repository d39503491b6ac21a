/*
 * Checks what happens when the shift changes: the control publishes the shift and the selection
 * text, then closes, releases, creates and opens first the shift source and after it the
 * production source. Date and times show "none" until the new shift source delivers, while the old
 * production figures stay. A failure in one step is shown or reported and the remaining steps
 * still run. The fake logs its calls with objects numbered in order of creation, so comparing
 * whole lists also fixes the order of the steps.
 */
#include "control_fixture.h"

namespace rotavist::testing {
namespace {

class ShiftChange : public ControlTest {
protected:
    using Calls = std::vector<std::string>;
    static Failure linkFailure() { return Failure(-2147221504, "Source not found", "MevoxLib"); }
};

TEST_F(ShiftChange, FirstShowingConnectsBothSourcesWithoutClosing) {
    createAndShow();
    // Object #1 is the shift source with the ranges for date and times, #2 the production source.
    // There is no Close, as nothing was open before.
    EXPECT_EQ(acquisition.calls(), (Calls{"Create #1", "Open #1 T1_3d!B7,B8-C8 0 5000", "Create #2",
                                          "Open #2 T1_3d" + kDataRanges + " 0 5000"}));
    EXPECT_TRUE(state().SchichtVrxOffen);
    EXPECT_TRUE(state().DatenVrxOffen);
    EXPECT_EQ(state().SchichtVrx, acquisition.objects()[0]);
    EXPECT_EQ(state().DatenVrx, acquisition.objects()[1]);
}

TEST_F(ShiftChange, EachSourceIsClosedAndReleasedBeforeItsReplacement) {
    createAndShow();
    acquisition.clearCalls();
    key(5).press();
    // The shift source is replaced completely before the production source is touched, so a source
    // is closed before its own successor exists.
    EXPECT_EQ(acquisition.calls(),
              (Calls{"Close #1", "Create #3", "Open #3 T1_5d!B7,B8-C8 0 5000", "Close #2",
                     "Create #4", "Open #4 T1_5d" + kDataRanges + " 0 5000"}));
    // Only the fake line still holds the old objects.
    EXPECT_EQ(acquisition.objects()[0].use_count(), 1);
    EXPECT_EQ(acquisition.objects()[1].use_count(), 1);
}

TEST_F(ShiftChange, SourcePartNamesTheShiftOrTheArchivedShift) {
    struct Row {
        const char* name;
        int shift;
        std::string selection;
        const char* archiveDays;
        // An archived shift is named only if the shift is 8, the archive days are not 0 and the
        // selection has more than one character; otherwise the shift number is used.
        std::string source;
    };
    // The selection is cut into pairs, the first three joined in reverse and the fourth put after
    // the underscore: AB, CD, EF, GH become EFCDAB_GH. Characters past the eighth are dropped, and
    // missing ones leave gaps, so ABC gives C, then AB, then nothing: CAB_. The stray byte's
    // literal is split because B and C are hex digits and would otherwise be read as part of the
    // escape.
    const Row rows[] = {{"shift 3", 3, "", "30", "T1_3d"},
                        {"eight characters", 8, "ABCDEFGH", "30", "T1_F(dM1_EFCDAB_GH)"},
                        {"six characters", 8, "ABCDEF", "30", "T1_F(dM1_EFCDAB_)"},
                        {"ten characters", 8, "ABCDEFGHIJ", "30", "T1_F(dM1_EFCDAB_GH)"},
                        {"three characters", 8, "ABC", "30", "T1_F(dM1_CAB_)"},
                        {"one character", 8, "8", "30", "T1_8d"},
                        {"selection text on another shift", 3, "ABCDEFGH", "30", "T1_3d"},
                        {"no archive", 8, "ABCDEFGH", "0", "T1_8d"},
                        // Pairs of characters, not of bytes.
                        {"one character of two bytes", 8, "Ä", "30", "T1_8d"},
                        {"one character of two bytes", 8, "٣", "30", "T1_8d"},
                        {"characters of several bytes", 8, "ÄÖüß٣٤€x", "30", "T1_F(dM1_٣٤üßÄÖ_€x)"},
                        {"three characters of several bytes", 8, "٣Ä€", "30", "T1_F(dM1_€٣Ä_)"},
                        {"a stray byte counts as one", 8,
                         "A\xff"
                         "BC",
                         "30", "T1_F(dM1_BCA\xff_)"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform.variables().set(var::kShift, int16(row.shift));
        platform.variables().set(var::kDateForArchive, Value(row.selection));
        platform.profile().setValue(kKavrin, "GENERAL", "ArchivMaxAgeInDays", row.archiveDays);
        // Two other writes come before the shift is published, hence the comparison from writes +
        // 2 below.
        const auto writes = platform.variables().writes().size();
        createAndShow();
        EXPECT_EQ(shiftSource().link(), row.source + "!B7,B8-C8");
        EXPECT_EQ(dataSource().link(), row.source + kDataRanges);
        // The selection is published as it is, whatever the source part uses of it.
        const auto published = writesFrom(writes + 2);
        EXPECT_EQ(published, (std::vector<std::pair<std::string, Value>>{
                                 {var::kShift, int16(row.shift)},
                                 {var::kDateForArchive, Value(row.selection)}}));
        restart();
    }
}

TEST_F(ShiftChange, DateAndTimesShowNoneUntilNewShiftDataArrive) {
    createAndShow();
    deliver(hoursRecord({1, 3}));
    deliverShift(cells(1, 1, {Value::date(44000)}),
                 cells(2, 1, {Value::date(0.25), Value::date(0.5)}));
    key(5).press();
    EXPECT_EQ(label("DatumAnzeige").caption(), "none");
    EXPECT_EQ(label("ZeitAnzeige").caption(), "none");
    // The figures of the previous shift stay until the new record is read.
    EXPECT_TRUE(label("DrehBeschriftung", 2).placement().visible);
    EXPECT_EQ(label("Zeit", 2).caption(), "03:00:00");
}

TEST_F(ShiftChange, ReleasedSourcesNoLongerReachTheControl) {
    createAndShow();
    key(5).press();
    // Puts a good record on display, so that a stale event which set the fault flag or hid the
    // rows would be noticed.
    deliver(hoursRecord({2}));
    acquisition.clearCalls();
    acquisition.objects()[0]->raiseNewData();
    acquisition.objects()[1]->raiseNewData();
    EXPECT_TRUE(acquisition.calls().empty());
    EXPECT_FALSE(state().DatenFehler);
    EXPECT_TRUE(label("DrehBeschriftung", 1).placement().visible);
}

TEST_F(ShiftChange, FailedCreationIsShownTwiceAndOnceMoreAtTheNextChange) {
    // The first creation is that of the shift source; the production source is created second and
    // is not affected.
    platform.failures(FakePlatformServices::Call::CreateDataAcquisitionObject)
        .failCall(1, Failure(429, "ActiveX component can't create object"));
    create();
    control->show();
    EXPECT_EQ(platform.takeMessages(),
              (Calls{"VRX Shift Fault 'new shift'", "VRX Shift Fault 'new shift'"}));
    // No object is held, yet the open flag below is true. The next change shows one more message
    // and then connects shift 5 normally.
    EXPECT_EQ(state().SchichtVrx, nullptr);
    EXPECT_TRUE(state().SchichtVrxOffen);
    EXPECT_EQ(dataSource().link(), "T1_3d" + kDataRanges);
    EXPECT_TRUE(dataSource().isOpen());
    expectNoFurtherReports();

    key(5).press();
    EXPECT_EQ(platform.takeMessages(), Calls{"VRX Shift Fault 'new shift'"});
    EXPECT_EQ(shiftSource().link(), "T1_5d!B7,B8-C8");
}

TEST_F(ShiftChange, FailedOpenIsShownOnceAndKeepsTheObject) {
    // Opens are counted in order, so the second is that of the production source. Unlike after a
    // failed creation, the object stays in the state, just not open.
    acquisition.openFailures().failCall(2, linkFailure());
    create();
    control->show();
    EXPECT_EQ(platform.takeMessages(), Calls{"VRX Data Fault 'new shift'"});
    ASSERT_NE(state().DatenVrx, nullptr);
    EXPECT_FALSE(dataSource().isOpen());
    EXPECT_TRUE(shiftSource().isOpen());
    EXPECT_EQ(label("DatumAnzeige").caption(), "none");
    EXPECT_EQ(label("ZeitAnzeige").caption(), "none");
}

TEST_F(ShiftChange, FailedCloseIsShownAndTheReplacementGoesOn) {
    createAndShow();
    // Hits the close of #1, the first one in a change. The calls that follow are the same as
    // without a failure.
    acquisition.closeFailures().failNextCall(linkFailure());
    acquisition.clearCalls();
    key(6).press();
    EXPECT_EQ(platform.takeMessages(), Calls{"VRX Shift Fault 'new shift'"});
    EXPECT_EQ(acquisition.calls(),
              (Calls{"Close #1", "Create #3", "Open #3 T1_6d!B7,B8-C8 0 5000", "Close #2",
                     "Create #4", "Open #4 T1_6d" + kDataRanges + " 0 5000"}));
}

TEST_F(ShiftChange, UnwritableSelectionIsReportedAndTheChangeGoesOn) {
    createAndShow();
    const Failure refused(-2147220990, "Variable is read only", "FakeVariableServer");
    platform.variables().writeFailures().failNextCall(refused);
    key(4).press();
    expectReport(refused.number(), refused.description(), refused.source(), "NeueSchicht", true);
    // The refused write was the shift, which is published first. It is not in the log, so the last
    // entry is the selection text that was written after it.
    EXPECT_EQ(writesFrom(platform.variables().writes().size() - 1),
              (std::vector<std::pair<std::string, Value>>{{var::kDateForArchive, Value("")}}));
    EXPECT_EQ(dataSource().link(), "T1_4d" + kDataRanges);
}

} // namespace
} // namespace rotavist::testing
