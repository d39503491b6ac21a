/*
 * Checks what the control reads, writes and reports while it is created, and how it lets go of its
 * data sources and reporter when destroyed. A test seeds the fake variables and the Kavrin profile
 * first, because create() is where they are read, and then looks at state(), the recorded calls,
 * the messages and the reports. Tests that loop over rows destroy the control, deal with the
 * reports its tear-down leaves and call restart() before the next row. The Termination tests cover
 * a control that was never shown and one that was, since the data sources exist only after
 * showing.
 */
#include "control_fixture.h"

#include <array>
#include <optional>

namespace rotavist::testing {
namespace {

class Startup : public ControlTest {};

// Nothing is overridden before create(), so the values expected here follow from the fixture's
// seeds and the control's defaults. A changed seed in the fixture has to be matched here.
TEST_F(Startup, ReadsItsSettingsFromVariablesAndKavrin) {
    create();
    EXPECT_EQ(state().OcxName, "Rotavist");
    EXPECT_EQ(state().AktuelleMaschine, 1);
    EXPECT_EQ(state().MaschinenBez, "M1");
    EXPECT_EQ(state().Topic, "T1");
    EXPECT_EQ(state().DatumFormat, 1);
    EXPECT_EQ(state().DateForArchive, "");
    EXPECT_EQ(state().ArchivDir, "e:\\Archiv");
    EXPECT_EQ(state().ArchivMaxAgeInDays, 30);
    EXPECT_EQ(state().TypeAppendix, "_A");
    EXPECT_EQ(state().AngewaehlteSchicht, 3);
    EXPECT_EQ(state().VorherigeSchicht, 0);
    // No data source before the control is shown.
    EXPECT_EQ(state().SchichtVrx, nullptr);
    EXPECT_EQ(state().DatenVrx, nullptr);
    EXPECT_TRUE(acquisition.calls().empty());
    EXPECT_TRUE(platform.messages().empty());
}

// The recorded calls are compared by position, so a read that moves ahead of either write fails
// the test.
TEST_F(Startup, PublishesItsNameAndScreenBeforeReadingAnything) {
    create();
    const auto& calls = platform.variables().calls();
    // This has to be an ASSERT, as the indexing below would otherwise run past the end of a
    // shorter list.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "WriteVariable " + var::kOcxName);
    EXPECT_EQ(calls[1], "WriteVariable " + var::kBildkennung);
    EXPECT_EQ(calls[2], "ReadVariable " + var::kMachine);
    // Exactly two writes are expected for the whole of create(), the name and then the screen
    // number.
    const auto writes = writesFrom(0);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].second, Value("Rotavist"));
    EXPECT_EQ(writes[1].second, int16(60));
}

// A failed read must not end the startup: all eight reads are attempted in their fixed order, each
// failure gives one report, and the value concerned stays as it was.
TEST_F(Startup, EveryUnreadableVariableIsReportedAndLeavesItsStartValue) {
    for (const auto& name :
         {var::kMachine, std::string("parameter<.maschinenbez_0>"), var::kDateFormat,
          var::kDateForArchive, var::kHinterBde, var::kShift, var::kResolution, var::kArabic})
        platform.variables().remove(name);
    platform.variables().remove(var::kDesignation1);
    // Section M00 gets a Topic of its own, different from the T1 of machine 1, so that the result
    // tells which section was read.
    platform.profile().setValue(kKavrin, "M00", "Topic", "T0");
    create();

    const auto& calls = platform.variables().calls();
    EXPECT_EQ(calls[0], "WriteVariable " + var::kOcxName);
    EXPECT_EQ(calls[1], "WriteVariable " + var::kBildkennung);
    // The expected failure is taken from the fake server itself, so its number, text and source
    // need not be repeated here.
    auto unknown = [](const std::string& name) {
        return FakeVariableServer::unknownVariable(name);
    };
    // The order is that of the reads, because the reports are matched one after the other. The
    // second name ends in 0 since the machine number could not be read. The last two failures are
    // reported under HoleAufloesung instead of the initialising procedure.
    const std::vector<std::pair<std::string, std::string>> expected{
        {var::kMachine, "UserControl_Initialize"},
        {"parameter<.maschinenbez_0>", "UserControl_Initialize"},
        {var::kDateFormat, "UserControl_Initialize"},
        {var::kDateForArchive, "UserControl_Initialize"},
        {var::kHinterBde, "UserControl_Initialize"},
        {var::kShift, "UserControl_Initialize"},
        {var::kResolution, "HoleAufloesung"},
        {var::kArabic, "HoleAufloesung"}};
    // Only the very first report is expected to carry the first flag, so it is cleared after one
    // pass of the loop.
    bool first = true;
    for (const auto& [name, procedure] : expected) {
        SCOPED_TRACE(name);
        const Failure failure = unknown(name);
        expectReport(failure.number(), failure.description(), failure.source(), procedure, first);
        first = false;
    }
    // Machine 0 reads section "M00"; the teal scheme and shift 1 are the fallbacks.
    EXPECT_EQ(state().AktuelleMaschine, 0);
    EXPECT_EQ(state().Topic, "T0");
    EXPECT_EQ(state().MaschinenBez, "");
    EXPECT_EQ(state().DatumFormat, 0);
    EXPECT_FALSE(state().HinterBde);
    EXPECT_EQ(state().FarbeHintergrund, 0x808000);
    EXPECT_EQ(state().AngewaehlteSchicht, 1);
    EXPECT_EQ(pressedKeys(), std::vector<int>{1});
}

// Shifts 1 to 8 are kept and 0, 9 and -3 become 1. Other types are converted to a whole number,
// with halves going to the even neighbour: 2.5 gives 2, 3.5 gives 4, and the text "6" gives 6.
TEST_F(Startup, SelectedShiftOutsideTheKeysBecomesOne) {
    struct Row {
        const char* name;
        Value read;
        std::int16_t shift;
    };
    const std::vector<Row> rows{{"zero", int16(0), 1},
                                {"nine", int16(9), 1},
                                {"eight", int16(8), 8},
                                {"negative", int16(-3), 1},
                                {"two and a half", Value(2.5), 2},
                                {"three and a half", Value(3.5), 4},
                                {"text digit", Value("6"), 6}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform.variables().set(var::kShift, row.read);
        create();
        EXPECT_EQ(state().AngewaehlteSchicht, row.shift);
        // Comparing the whole list also proves that no second key is left pressed.
        EXPECT_EQ(pressedKeys(), std::vector<int>{row.shift});
        destroy();
        // A control that was never shown leaves reports about its closes when destroyed. They are
        // dealt with here, before restart() prepares the next row.
        expectUnshownTearDown();
        restart();
    }
}

TEST_F(Startup, ArchiveAgeFallsBackTo150BelowZero) {
    struct Row {
        const char* name;
        std::optional<std::string> entry;
        std::int16_t days;
    };
    // The entry is cut to its low 16 bits and read as signed before the test for a negative value.
    // 40000 becomes 40000 - 65536 = -25536 and so falls back to 150, while 65566 becomes 65566 -
    // 65536 = 30 and is kept. Zero is not negative and stays 0.
    const std::vector<Row> rows{{"missing", std::nullopt, 150},
                                {"zero: no archive key", "0", 0},
                                {"negative", "-5", 150},
                                {"low 16 bits negative", "40000", 150},
                                {"low 16 bits positive", "65566", 30},
                                {"ordinary", "7", 7}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The entries named in the call are the ones left out of the profile, so the "missing" row
        // needs no further step and the other rows add their own text.
        seedKavrin({"ArchivMaxAgeInDays"});
        if (row.entry)
            platform.profile().setValue(kKavrin, "GENERAL", "ArchivMaxAgeInDays", *row.entry);
        create();
        EXPECT_EQ(state().ArchivMaxAgeInDays, row.days);
        // Falling back to 150 is silent, even for a missing entry.
        EXPECT_TRUE(platform.messages().empty());
        destroy();
        expectUnshownTearDown();
        restart();
    }
}

// An entry that is there but empty has to behave exactly like one that is absent, so both passes
// share the same expectations.
TEST_F(Startup, MissingOrEmptyOptionalEntriesTakeTheirDefaultsSilently) {
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "empty" : "missing");
        seedKavrin({"ArchivDir", "TypeAppendix"});
        if (present) {
            platform.profile().setValue(kKavrin, "GENERAL", "ArchivDir", "");
            platform.profile().setValue(kKavrin, "M01", "TypeAppendix", "");
        }
        create();
        EXPECT_EQ(state().ArchivDir, "d:\\Archiv\\VRX");
        EXPECT_EQ(state().TypeAppendix, "_");
        EXPECT_TRUE(platform.messages().empty());
        destroy();
        expectUnshownTearDown();
        restart();
    }
}

// Unlike the optional entries, Topic has no default: its absence is shown to the user as a message
// naming file, section and entry.
TEST_F(Startup, MissingTopicIsShownAndLeftEmpty) {
    seedKavrin({"Topic"});
    create();
    EXPECT_EQ(state().Topic, "");
    EXPECT_EQ(platform.messages(),
              std::vector<std::string>{"File 'C:\\TalvorVRX\\Kavrin.ini' or Section [M01] or Entry "
                                       "'Topic' not found"});
    // The missing Topic does not cost the other entries their values.
    EXPECT_EQ(state().ArchivDir, "e:\\Archiv");
}

TEST_F(Startup, MachineNumberNamesTheDesignationAndTheSection) {
    for (const int machine : {3, 12}) {
        const std::string n = std::to_string(machine);
        SCOPED_TRACE("machine " + n);
        platform.variables().set(var::kMachine, int16(machine));
        platform.variables().set("parameter<.maschinenbez_" + n + ">", Value("Line " + n));
        // The section name is "M0" followed by the number and is not padded to a fixed width:
        // machine 3 reads M03 and machine 12 reads M012.
        platform.profile().setValue(kKavrin, "M0" + n, "Topic", "VRX" + n);
        platform.profile().setValue(kKavrin, "M0" + n, "TypeAppendix", "_" + n);
        // The profile keeps its call log over the passes, so its length is noted first and only
        // the calls made by this create() are looked at.
        const std::size_t before = platform.profile().calls().size();
        create();
        EXPECT_EQ(state().MaschinenBez, "Line " + n);
        EXPECT_EQ(state().Topic, "VRX" + n);
        EXPECT_EQ(state().TypeAppendix, "_" + n);
        std::vector<std::string> sections;
        const auto& calls = platform.profile().calls();
        for (std::size_t i = before; i < calls.size(); ++i)
            if (calls[i].key == "Topic" || calls[i].key == "TypeAppendix")
                sections.push_back(calls[i].section);
        // Exactly two reads are expected for the two keys together, both from the machine's own
        // section.
        EXPECT_EQ(sections, (std::vector<std::string>{"M0" + n, "M0" + n}));
        destroy();
        expectUnshownTearDown();
        restart();
    }
}

// A true value and the number 2 both select the grey scheme. False and an unreadable variable both
// select the teal one, but the unreadable one is reported as well.
TEST_F(Startup, HinterBdeChoosesTheColourScheme) {
    struct Row {
        const char* name;
        std::optional<Value> read;
        std::array<std::int32_t, 6>
            colours; // Wert, Hintergrund, LinksOben, RechtsUnten, TasteUnten, Text
    };
    const std::vector<Row> rows{
        {"true",
         Value::boolean(true),
         {0x940000, 0xAAAAAA, 0xFFFFFF, 0x808080, 0xDCDCDC, 0x000000}},
        {"number not 0", int16(2), {0x940000, 0xAAAAAA, 0xFFFFFF, 0x808080, 0xDCDCDC, 0x000000}},
        {"false",
         Value::boolean(false),
         {0xFFFF00, 0x808000, 0xC0C000, 0x406000, 0xB0B000, 0xFFFFFF}},
        {"missing", std::nullopt, {0xFFFF00, 0x808000, 0xC0C000, 0x406000, 0xB0B000, 0xFFFFFF}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The variable keeps what the previous row gave it, so a row without a value has to remove
        // it explicitly.
        if (row.read)
            platform.variables().set(var::kHinterBde, *row.read);
        else
            platform.variables().remove(var::kHinterBde);
        create();
        // This report comes from create() and must be matched before the tear-down adds its own.
        if (!row.read) {
            const Failure failure = FakeVariableServer::unknownVariable(var::kHinterBde);
            expectReport(failure.number(), failure.description(), failure.source(),
                         "UserControl_Initialize", true);
        }
        const ControlState& s = state();
        EXPECT_EQ((std::array<std::int32_t, 6>{s.FarbeWert, s.FarbeHintergrund,
                                               s.FarbeSchattenLinksOben, s.FarbeSchattenRechtsUnten,
                                               s.FarbeTasteUnten, s.FarbeText}),
                  row.colours);
        destroy();
        // The tear-down is not the subject here, so its reports are taken and only their procedure
        // is checked.
        for (const auto& report : takeReports())
            EXPECT_EQ(report.procedure, "UserControl_Terminate");
        restart();
    }
}

TEST_F(Startup, ChildThatCannotBeCreatedIsReportedAndStaysAbsent) {
    // An object of the same name in the scene already makes the framework refuse the child.
    struct Quiet : EventSink {
        void raiseEvent(std::string_view, int, std::string_view, std::vector<Value>&) override {}
    } quiet;
    ChildDesign squatter;
    squatter.name = "DurchZahl";
    // The squatter has to be in the scene before create(), because the name clash is what makes
    // the creation of the control's own child fail.
    scene().createChild(squatter, quiet);
    create();
    const auto reports = takeReports();
    // One report is for the refused creation, number 360, and two are for later statements that
    // need the child, both number 438. ASSERT protects the indexing that follows.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].number, 360);
    EXPECT_EQ(reports[0].procedure, "UserControl_Initialize");
    EXPECT_TRUE(reports[0].first);
    // Placing it (layout) and colouring it fail as a missing member would.
    const std::string missing = standardDescription(err::kMemberMissing) + " (DurchZahl)";
    for (std::size_t i : {1u, 2u}) {
        EXPECT_TRUE(reports[i].sameReport(
            RecordedReport{438, missing, "Rotavist", "UserControl_Initialize", false}))
            << reports[i];
    }
    // Everything else is laid out.
    EXPECT_EQ(label("DrehGesammt").placement().top, 8595);
}

class Termination : public ControlTest {};

// Without showing there are no data sources, so both closes fail and each gives a report. Both go
// through the same reporter, #1, which must be closed last because it is still needed until then.
TEST_F(Termination, NeverShownReportsBothClosesAndClosesTheReporter) {
    create();
    destroy();
    expectUnshownTearDown();
    EXPECT_EQ(platform.errorReports().calls,
              (std::vector<std::string>{"ErrMessage #1", "ErrMessage #1", "CloseMe #1"}));
}

TEST_F(Termination, AfterShowingClosesShiftDataBeforeProductionData) {
    createAndShow();
    // The calls made while showing are dropped, so that the list compared below holds the closes
    // alone.
    acquisition.clearCalls();
    destroy();
    EXPECT_EQ(acquisition.calls(), (std::vector<std::string>{"Close #1", "Close #2"}));
    // No report was made, so there is no reporter to close.
    EXPECT_TRUE(platform.errorReports().calls.empty());
    // A count of 1 means that only the fake's own list still holds the object, so the control has
    // released its reference.
    EXPECT_EQ(acquisition.objects()[0].use_count(), 1);
    EXPECT_EQ(acquisition.objects()[1].use_count(), 1);
}

TEST_F(Termination, FailingCloseIsReportedAndTheOtherSourceStillCloses) {
    createAndShow();
    // The failure is armed for one call, which is the close of source #1. Source #2 must then
    // close normally although the first one failed.
    acquisition.closeFailures().failNextCall(Failure(-2147467259, "Link lost", "MevoxLib"));
    destroy();
    expectReport(-2147467259, "Link lost", "MevoxLib", "UserControl_Terminate", true);
    EXPECT_EQ(acquisition.calls().back(), "Close #2");
    EXPECT_FALSE(acquisition.objects()[1]->isOpen());
}

} // namespace
} // namespace rotavist::testing
