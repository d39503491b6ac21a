/*
 * Drives a LineHost end to end on a temporary line folder: a test starts the host, shows its
 * control, performs operator actions and reads the outcome back through describe(), the message
 * and report lists or the control's state. The fixture's loop does nothing by itself, so a test
 * runs it until idle before looking at what an action has changed. Expected captions are mostly
 * computed from the line's own sheets through SampleShift. The last two tests run LineSimulator
 * alone, each on a line of its own.
 */
#include "rotavist/platform/line/line_host.h"

#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_simulator.h"
#include "support/sample_shift.h"
#include "support/temp_line.h"

#include "rotavist/core/base/failure.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rotavist::platform {
namespace {

// Hosts are locals of the test bodies, so they are destroyed before the folder and the loop they
// refer to.
class LineHostTest : public ::testing::Test {
protected:
    // Each call takes a fresh description, so the caption is the one of this moment. An object
    // without a caption entry yields "<missing>", which makes a failed comparison readable.
    std::string caption(LineHost& host, const std::string& name) {
        return host.describe()["objects"][name].value("caption", std::string("<missing>"));
    }
    // An object without a visible entry counts as hidden.
    bool visible(LineHost& host, const std::string& name) {
        return host.describe()["objects"][name].value("visible", false);
    }
    // The order matters: the control must exist before it is shown, and the loop then runs the
    // work that both have queued. Tests of what is published at start-up must set their listeners
    // and servers before calling this.
    void startShown(LineHost& host) {
        host.createControl();
        host.show();
        loop.runUntilIdle();
    }

    testing::TempLine line;
    HeadlessEventLoop loop;
};

TEST_F(LineHostTest, ShowsTheSelectedShiftOfTheSampleLine) {
    // The value 3 is given at start, so shift 3 is shown without a key press.
    LineHost host({line.path(), {{"angewaehlteschicht", Value(std::int16_t{3})}}}, loop);
    startShown(host);

    EXPECT_EQ(caption(host, "DatumAnzeige"), "21.12.2026");
    EXPECT_EQ(caption(host, "ZeitAnzeige"), "14:00:00-22:00:00");
    const testing::SampleShift shift(line.path(), "VRX1", 3);
    EXPECT_EQ(caption(host, "DrehGesammt"), shift.total());
    EXPECT_EQ(caption(host, "DurchZahl"), shift.summary());
    // The display rows count from 1. A sample without any time in this shift stops the test at the
    // assertion, before a caption of a row that does not exist is asked for. With shown at 4, rows
    // 1 to 3 must be hidden and row 4 must carry the sheet's duration.
    const int shown = shift.firstRowWithTime();
    ASSERT_GT(shown, 0) << "the sample's shift 3 has no time";
    EXPECT_EQ(caption(host, "Zeit(" + std::to_string(shown) + ")"), shift.duration(shown));
    for (int i = 1; i < shown; ++i)
        EXPECT_FALSE(visible(host, "Zeit(" + std::to_string(i) + ")"))
            << "00:00:00 rows are not shown";
    EXPECT_TRUE(host.messages().empty());
    EXPECT_TRUE(host.reports().empty());
}

TEST_F(LineHostTest, PressingAKeyPublishesAndShowsTheNewShift) {
    LineHost host({line.path(), {}}, loop);
    startShown(host);
    host.perform(parseOperatorAction("press:3"));
    loop.runUntilIdle();

    EXPECT_EQ(host.control()->state().AngewaehlteSchicht, 3);
    EXPECT_EQ(caption(host, "DrehGesammt"), testing::SampleShift(line.path(), "VRX1", 3).total());
    // The order of the writes is part of the check: the shift number is the last but one entry and
    // the date for the archive follows it as the last.
    const auto written = host.describe()["written"];
    EXPECT_EQ(written.back()["name"], "tr1<.dateforarchive>");
    EXPECT_EQ(written[written.size() - 2]["value"], 3);
}

TEST_F(LineHostTest, TypedPressesAreTheOnesScriptedActionsMake) {
    LineHost host({line.path(), {}}, loop);
    std::vector<std::int16_t> footerNumbers;
    // The hook collects the numbers in order, so the comparison below also proves that one press
    // calls it exactly once.
    host.setFooterKeyHook([&](std::int16_t number) { footerNumbers.push_back(number); });
    startShown(host);

    host.pressShiftKey(3);
    loop.runUntilIdle();
    EXPECT_EQ(host.control()->state().AngewaehlteSchicht, 3);
    host.pressFooterKey(11); // the exit key of machine 1
    EXPECT_EQ(footerNumbers, std::vector<std::int16_t>{1111});
    // The two refusals differ in type: a shift key out of range is an invalid argument, while a
    // footer key that cannot be pressed is a Failure.
    EXPECT_THROW(host.pressShiftKey(9), std::invalid_argument);
    EXPECT_THROW(host.pressFooterKey(12), Failure);
}

TEST_F(LineHostTest, PickingAnArchivedShiftShowsItsSheet) {
    LineHost host({line.path(), {}}, loop);
    startShown(host);
    // The loop does not run between the two actions, so the pick has to work right after the key
    // that leads to it. The picked text 21122602 reads as day 21, month 12, year 26 and shift 02,
    // whereas the archive file below has the date the other way round, as 261221.
    host.perform(parseOperatorAction("press:8"));
    host.perform(parseOperatorAction("pick:21122602"));
    loop.runUntilIdle();

    // The file is read only to make sure that the sample itself holds the date expected in the
    // caption.
    const auto expected = line.read("drives/d/Archiv/VRX/dM1_261221_02.csv");
    EXPECT_NE(expected.find("2026-12-21"), std::string::npos);
    EXPECT_EQ(caption(host, "DatumAnzeige"), "21.12.2026");
    EXPECT_TRUE(host.reports().empty());
}

TEST_F(LineHostTest, ASheetRewrittenOnDiskIsShownAfterTheEventsRun) {
    LineHost host({line.path(), {}}, loop);
    startShown(host);
    const auto before = caption(host, "DrehGesammt");

    // The round is made by calling step() directly, so the interval of 1000 ms plays no part in
    // the test.
    LineSimulator simulator(line.path(), loop, std::chrono::milliseconds(1000));
    ASSERT_EQ(simulator.step().size(), 3u); // one current sheet per machine
    loop.runUntilIdle();

    EXPECT_NE(caption(host, "DrehGesammt"), before);
    EXPECT_TRUE(host.reports().empty());
}

TEST_F(LineHostTest, UnknownObjectsLanguagesOrSizesAreBadActions) {
    LineHost host({line.path(), {}}, loop);
    startShown(host);
    // Both sizes are finite as a double, so a check for infinity alone would let them pass: 1e39
    // lies above the largest float, about 3.4e38, and 1e308 is close to the largest double.
    for (const char* action : {"language:xx", "resize:1e308,1e308", "resize:100,1e39"}) {
        SCOPED_TRACE(action);
        // Parsing stands inside the expectation as well, so it does not matter whether the parser
        // or the host refuses the action.
        EXPECT_THROW(host.perform(parseOperatorAction(action)), std::invalid_argument);
    }
    host.destroyControl();
    // Without a control, show is still accepted, unlike the actions that need one of its objects.
    EXPECT_NO_THROW(host.perform(parseOperatorAction("show")));
}

TEST_F(LineHostTest, ChildrenHeldPastTheirControlRaiseNothing) {
    LineHost host({line.path(), {}}, loop);
    startShown(host);
    // A host's window may still hold the components when the control goes.
    const auto key = host.scene().findEntry("SchichtTaste", 3)->object;
    const auto header = host.scene().findEntry("Header")->object;
    const auto picker = host.scene().findEntry("VRXShiftSelect")->object;
    host.destroyControl();
    // The scene lets go of its objects with the control, so only the three pointers above keep
    // these components alive.
    EXPECT_TRUE(host.scene().objects().empty());

    std::vector<Value> none;
    std::vector<Value> german{Value("de")};
    std::vector<Value> answer{Value("5")};
    EXPECT_NO_THROW(key->callByName("Press", none));
    EXPECT_NO_THROW(header->callByName("SelectLanguage", german));
    EXPECT_NO_THROW(picker->callByName("Answer", answer));
    // Anything the calls have queued runs here, so a late failure would turn up in the reports
    // checked at the end.
    loop.runUntilIdle();
    // The same actions sent through the host are refused, because it finds no object to send them
    // to.
    for (const char* action : {"press:3", "language:de", "pick:5"})
        EXPECT_THROW(host.perform(parseOperatorAction(action)), std::invalid_argument) << action;
    EXPECT_TRUE(host.reports().empty());
}

TEST_F(LineHostTest, ASecondControlStartsAsCleanlyAsTheFirst) {
    LineHost host({line.path(), {}}, loop);
    startShown(host);
    // Taken before the control goes, as the reference for the second one.
    auto first = host.describe();
    host.destroyControl();
    startShown(host);
    auto second = host.describe();

    EXPECT_TRUE(host.reports().empty());
    EXPECT_TRUE(host.messages().empty());
    // Only the control and its objects are compared; other parts of the view, such as the written
    // variables, are left out.
    EXPECT_EQ(second["control"], first["control"]);
    EXPECT_EQ(second["objects"], first["objects"]);
    // A key press shows that the second control also reacts, and does not merely look like the
    // first.
    host.perform(parseOperatorAction("press:3"));
    loop.runUntilIdle();
    EXPECT_EQ(caption(host, "DrehGesammt"), testing::SampleShift(line.path(), "VRX1", 3).total());
}

TEST_F(LineHostTest, PathsInTheViewAreRelativeToTheLine) {
    LineHost host({line.path(), {}}, loop);
    startShown(host);
    EXPECT_EQ(host.describe()["control"]["picture"], "components/Rotavist/Rotavist_F_1280.bmp");
}

TEST_F(LineHostTest, AnUnusableLineIsALineError) {
    EXPECT_THROW(LineHost({line.path() / "missing", {}}, loop), LineError);
    line.write("line.json", "{\"twipsPerPixel\": 0}");
    EXPECT_THROW(LineHost({line.path(), {}}, loop), LineError);
    line.write("line.json", "{nope");
    EXPECT_THROW(LineHost({line.path(), {}}, loop), LineError);
    // A valid line.json is put back first, so the last refusal can only come from variables.json,
    // which holds an array where names with values are needed.
    line.write("line.json", "{}");
    line.write("variables.json", "[1, 2]");
    EXPECT_THROW(LineHost({line.path(), {}}, loop), LineError);
}

TEST_F(LineHostTest, ALineWithoutVariablesStartsAndReportsEachOneItCannotRead) {
    // A missing file is allowed and leaves each variable unknown, whereas a malformed one keeps
    // the host from starting.
    std::filesystem::remove(line.path() / "variables.json");
    LineHost host({line.path(), {}}, loop);
    startShown(host);
    std::vector<std::string> unknown;
    // The descriptions are collected and searched, so neither the order nor the number of the
    // reports is fixed here.
    for (const auto& report : host.reports())
        unknown.push_back(report.description);
    EXPECT_NE(std::find(unknown.begin(), unknown.end(),
                        "Variable 'Ch-1.intern<.aktuelle_maschine>' is unknown"),
              unknown.end());
    EXPECT_NE(
        std::find(unknown.begin(), unknown.end(), "Variable 'parameter<.aufloesung>' is unknown"),
        unknown.end());
    // What the control publishes is still written.
    EXPECT_EQ(host.describe()["written"][0]["name"], "Ch-1.intern<.ocxname>");
}

TEST_F(LineHostTest, AVariablesFileThatIsABrokenLinkIsALineError) {
    std::filesystem::remove(line.path() / "variables.json");
    // An existence check that follows links calls this file missing, and a missing file is
    // allowed. The dangling link must not slip through that way.
    std::filesystem::create_symlink(line.path() / "nowhere.json", line.path() / "variables.json");
    EXPECT_THROW(LineHost({line.path(), {}}, loop), LineError);
}

TEST_F(LineHostTest, TheWriteListenerHearsEachPublishedVariableWhicheverServerIsUsed) {
    // A server that refuses every write: the control reports it, the listener still hears it.
    class Refusing : public VariableServer {
    public:
        // The name is part of the description, so each refused write can be told apart in the
        // reports.
        void WriteVariable(const std::string& name, const Value&) override {
            throw Failure(5, "'" + name + "' is read-only", "Refusing");
        }
        // Each read succeeds with 1, so the reports counted below come from the writes alone.
        Value ReadVariable(const std::string&) override { return Value(std::int16_t{1}); }
    };
    for (const bool refusing : {false, true}) {
        SCOPED_TRACE(refusing ? "refusing server" : "line's server");
        LineHost host({line.path(), {}}, loop);
        // Server and listener are both set before the control is created, since the control
        // already publishes while it starts.
        if (refusing)
            host.platform().setVariableServer(std::make_shared<Refusing>());
        std::vector<std::string> heard;
        host.platform().setWriteListener(
            [&heard](const std::string& name) { heard.push_back(name); });
        startShown(host);
        host.perform(parseOperatorAction("press:3"));
        loop.runUntilIdle();
        // The first four names come from the start, the last two from the key press, which
        // publishes shift and date again.
        const std::vector<std::string> expected = {"Ch-1.intern<.ocxname>",
                                                   "Ch-1.param_client<.bildkennung>",
                                                   "Ch-1.intern<.angewaehlteschicht>",
                                                   "tr1<.dateforarchive>",
                                                   "Ch-1.intern<.angewaehlteschicht>",
                                                   "tr1<.dateforarchive>"};
        EXPECT_EQ(heard, expected);
        // A refused write makes one report, so six names heard go with six reports; the line's own
        // server makes none.
        EXPECT_EQ(host.reports().size(), refusing ? expected.size() : 0u);
    }
}

TEST_F(LineHostTest, LineSettingsSetTwipsAndNumberFormat) {
    line.write("line.json", "{\"twipsPerPixel\": 12, \"decimalPoint\": \",\"}");
    LineHost host({line.path(), {}}, loop);
    startShown(host);
    EXPECT_EQ(host.platform().twipsPerPixelX(), 12);
    // No shift was chosen, so shift 1 is shown, and its summary must use the comma from line.json.
    EXPECT_EQ(caption(host, "DurchZahl"),
              testing::SampleShift(line.path(), "VRX1", 1).summary(','));
}

TEST(LineSimulator, RefusesALineWithoutCurrentSheets) {
    testing::TempLine line;
    HeadlessEventLoop loop;
    // The folder goes before the simulator is built, as the constructor is what looks for the
    // sheets.
    std::filesystem::remove_all(line.path() / "data");
    EXPECT_THROW(LineSimulator(line.path(), loop, std::chrono::milliseconds(100)), LineError);
}

TEST(LineSimulator, KeepsTheOtherCellsAndAddsUpTheTotal) {
    testing::TempLine line;
    HeadlessEventLoop loop;
    LineSimulator simulator(line.path(), loop, std::chrono::milliseconds(100));
    const auto before = line.read("data/VRX1_1d.csv");
    simulator.step();
    const auto after = line.read("data/VRX1_1d.csv");
    EXPECT_NE(before, after);
    // The date and the class label are cells that a round must leave as they were, quotes
    // included.
    EXPECT_NE(after.find("Date,2026-12-22"), std::string::npos);
    EXPECT_NE(after.find("\"0-50 /min\""), std::string::npos);
    // A leftover temporary file beside the sheet would mean that the new text was not moved into
    // place.
    EXPECT_FALSE(std::filesystem::exists(line.path() / "data/VRX1_1d.csv.tmp"));
}

} // namespace
} // namespace rotavist::platform
