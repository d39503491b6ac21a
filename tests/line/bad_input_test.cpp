// Odd line installations end to end: the control reports or shows a message, keeps what it
// can, and never fails its host.
#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/core/control/shift_record.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_host.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

namespace rotavist::platform {
namespace {

// GoogleTest builds a new fixture for each test, so files written to or removed from one test's
// line do not reach the next.
class BadInput : public ::testing::Test {
protected:
    // Runs one whole session: a new host shows the control, then performs the actions in order,
    // and the loop is drained after each so that the next one meets a settled display. The host
    // ends with the call, so a second call in the same test starts again from the files as they
    // are by then.
    nlohmann::json runShown(const std::vector<std::string>& actions = {}) {
        LineHost host({line.path(), {}}, loop);
        host.createControl();
        host.show();
        loop.runUntilIdle();
        for (const auto& action : actions) {
            host.perform(parseOperatorAction(action));
            loop.runUntilIdle();
        }
        return host.describe();
    }
    testing::TempLine line;
    HeadlessEventLoop loop;
};

// The four lines that matter come first, so they lie within the 5000 kept out of 20004. The 15004
// lines beyond must give one report together, not one each.
TEST_F(BadInput, ALayoutFileOf20000LinesKeepsItsFirst5000AndReportsOnce) {
    std::string text = "[Footer]\r\nF1=Standard\\F_Overview.gif\r\n[Machine1]\r\nF1=TRUE\r\n";
    for (int i = 0; i < 20000; ++i)
        text += "; line " + std::to_string(i) + "\r\n";
    line.write("components/Rotavist/Rotavist.ini", text);

    const auto view = runShown();
    // Has to hold before reports[0] is read, since indexing past the end of a const JSON array is
    // undefined.
    ASSERT_EQ(view["reports"].size(), 1u);
    EXPECT_EQ(view["reports"][0]["procedure"], "OpenIni");
    EXPECT_NE(view["reports"][0]["description"].get<std::string>().find("5000"), std::string::npos);
    EXPECT_EQ(view["objects"]["Fußzeile"]["keys"][0]["picture"], "Standard\\F_Overview.gif");
    EXPECT_EQ(view["objects"]["Fußzeile"]["keys"][0]["enabled"], true);
}

TEST_F(BadInput, ALayoutFileSavedWithLinuxLineEndsReadsAsItsLines) {
    line.write("components/Rotavist/Rotavist.ini",
               "[Footer]\nF1=Standard\\F_Overview.gif\n[Machine1]\nF1=TRUE\n");
    const auto view = runShown();
    EXPECT_EQ(view["objects"]["Fußzeile"]["keys"][0]["picture"], "Standard\\F_Overview.gif");
    EXPECT_EQ(view["objects"]["Fußzeile"]["keys"][0]["enabled"], true);
    EXPECT_TRUE(view["messages"].empty());
}

// The entry's text is kept as configured and only the loading is refused. Whether the key is
// enabled follows from the [Machine1] entry, so a picture that does not load leaves the key
// usable.
TEST_F(BadInput, AFooterPictureLeavingTheComponentsFolderShowsNoPicture) {
    line.write("components/Rotavist/Rotavist.ini",
               "[Footer]\r\nF1=..\\..\\x.gif\r\n[Machine1]\r\nF1=TRUE\r\n");
    const auto view = runShown();
    const auto& key = view["objects"]["Fußzeile"]["keys"][0];
    EXPECT_EQ(key["picture"], "..\\..\\x.gif");
    EXPECT_EQ(key["loaded"], false);
    EXPECT_EQ(key["enabled"], true);
    EXPECT_TRUE(view["reports"].empty());
}

// The table has entries 0 and 21 but lacks 11. The heading that needs 11 keeps its English text,
// yet the caption fed by 21 and the font still change, so one absent text must not stop the rest
// of the switch.
TEST_F(BadInput, ALanguageTableWithoutATextKeyIsReportedAndTheHeadingKept) {
    line.write("languages/de.json", R"({"name": "Deutsch", "font": "Arial", "charset": 0,
        "texts": {"VRX_Speed.0": "Titel", "VRX_Speed.21": "Mittel"}})");
    const auto view = runShown({"language:de"});
    ASSERT_EQ(view["reports"].size(), 1u);
    const auto& report = view["reports"][0];
    EXPECT_EQ(report["procedure"], "Header_SpracheGeandert");
    const auto description = report["description"].get<std::string>();
    EXPECT_NE(description.find("VRX_Speed.11"), std::string::npos) << description;
    EXPECT_NE(description.find("de"), std::string::npos) << description;
    EXPECT_EQ(view["objects"]["Über(1)"]["caption"], "Speed class (pieces/min)");
    EXPECT_EQ(view["objects"]["DurchBeschriftung"]["caption"], "Mittel");
    EXPECT_EQ(view["objects"]["Über(1)"]["fontName"], "Arial");
}

TEST_F(BadInput, AnArchiveFolderWithStrayFilesOrNoneNeverFailsThePicker) {
    line.write("drives/d/Archiv/VRX/notes.txt", "x");
    line.write("drives/d/Archiv/VRX/dM1_99999_01.csv", "x");
    auto view = runShown({"press:8"});
    EXPECT_TRUE(view["reports"].empty());
    EXPECT_EQ(view["objects"]["VRXShiftSelect"]["visible"], true);

    // The first half had files the picker cannot use; now the folder itself is gone. The new
    // session must still offer the eight current shifts.
    std::filesystem::remove_all(line.path() / "drives/d/Archiv");
    view = runShown({"press:8"});
    EXPECT_TRUE(view["reports"].empty());
    EXPECT_EQ(view["objects"]["VRXShiftSelect"]["entries"].size(), 8u);
}

// The cut to eight characters happens where the pick is used: "77777777" finds no shift, so the
// date shows "none", while the value written out is still all 300 characters.
TEST_F(BadInput, AnOverlongPickIsUsedForItsFirstEightCharacters) {
    const auto view = runShown({"press:8", "pick:" + std::string(300, '7')});
    EXPECT_TRUE(view["reports"].empty());
    EXPECT_EQ(view["objects"]["DatumAnzeige"]["caption"], "none");
    EXPECT_EQ(view["written"].back()["value"], std::string(300, '7'));
}

// With no layout to read, the first ten keys stay disabled. The eleventh, at index 10, must work
// all the same, so it cannot depend on the file.
TEST_F(BadInput, AMissingLayoutFileLeavesEveryFooterKeyOutOfUse) {
    std::filesystem::remove(line.path() / "components/Rotavist/Rotavist.ini");
    const auto view = runShown();
    EXPECT_TRUE(view["messages"].empty());
    const auto& keys = view["objects"]["Fußzeile"]["keys"];
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(keys[k]["enabled"], false) << k;
    EXPECT_EQ(keys[10]["enabled"], true);
}

TEST_F(BadInput, ABrokenSheetHidesTheRowsAndShowsNone) {
    // The length of 11 is needed because the text begins with a zero byte; without it the string
    // would end there and the sheet would be written empty. It counts three control bytes, the
    // seven letters of "garbage" and the quote.
    line.write("data/VRX1_1d.csv", std::string("\x00\xff\x01garbage\"", 11));
    auto view = runShown();
    EXPECT_EQ(view["objects"]["DrehBeschriftung(1)"]["visible"], false);
    EXPECT_EQ(view["objects"]["DatumAnzeige"]["caption"], "none");
    EXPECT_TRUE(view["reports"].empty());
}

// The values are a quoted blank, a relative folder, a network share and a drive path that climbs
// with "..". They must all end the same way: current shifts work and only the archived pick fails.
TEST_F(BadInput, AnArchiveFolderThatCannotBeUsedFailsOnlyTheArchivedShift) {
    const char* values[] = {R"("  ")", "Archiv", R"(\\server\x)", R"(d:\..\..\etc)"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        line.write("drives/c/TalvorVRX/Kavrin.ini",
                   std::string("[GENERAL]\r\nArchivDir=") + value +
                       "\r\nArchivMaxAgeInDays=30\r\n\r\n[M01]\r\nTopic=VRX1\r\n");
        LineHost host({line.path(), {}}, loop);
        host.createControl();
        host.show();
        loop.runUntilIdle();
        // The bad folder goes unnoticed at start: figures are shown and no message appears until
        // the archive is needed.
        EXPECT_EQ(host.describe()["objects"]["DrehGesammt"]["visible"], true);
        EXPECT_TRUE(host.messages().empty());

        host.perform(parseOperatorAction("press:8"));
        loop.runUntilIdle();
        const auto picker = host.describe()["objects"]["VRXShiftSelect"];
        EXPECT_EQ(picker["entries"].size(), 8u) << "the eight shifts, no archived ones";
        const auto status = picker["status"].get<std::string>();
        // The picker's status line carries the reason, after the counts. The check stops at the
        // opening quote because the folder named there differs with the value tried.
        EXPECT_NE(status.find("8 entries: 8 current, 0 archived; Archive folder '"),
                  std::string::npos)
            << status;
        EXPECT_NE(status.find("Path not found"), std::string::npos) << status;

        host.perform(parseOperatorAction("pick:21122602"));
        loop.runUntilIdle();
        // Compares the whole queue, so both the order of the two messages and the absence of any
        // other are pinned.
        EXPECT_EQ(host.messages(), (std::deque<std::string>{"VRX Shift Fault 'new shift'",
                                                            "VRX Data Fault 'new shift'"}));
        // After the failed pick the same host must still show a current shift. That the reports
        // stay empty shows the failure was told through messages alone.
        host.perform(parseOperatorAction("press:2"));
        loop.runUntilIdle();
        EXPECT_EQ(host.describe()["objects"]["DatumAnzeige"]["caption"], "21.12.2026");
        EXPECT_TRUE(host.reports().empty());
    }
}

TEST_F(BadInput, UnreadableLanguageTablesAreLeftOutAndSaidOnceAtStartUp) {
    // Well-formed JSON whose number is too large: 1e400 lies beyond the largest double, about
    // 1.8e308, so the parser refuses the whole table.
    const std::string overflow =
        R"({"name":"English","font":"Lucida Sans Unicode","x":1e400,"texts":{}})";
    // Counted before xx.json is added, so the figure covers the tables that came with the line,
    // de.json among them. Taking one away later leaves exactly the readable ones.
    const auto tables = static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(line.path() / "languages"), {}));
    line.write("languages/xx.json", overflow);
    line.write("languages/de.json", overflow);
    // Asks for one of the two broken tables, which forces the start to fall back to English.
    line.write("line.json", R"({"language": "de"})");

    ::testing::internal::CaptureStderr();
    // An optional lets the host be built inside the no-throw check and still live on for the rest
    // of the test.
    std::optional<LineHost> host;
    LineOptions panel{line.path(), {}};
    panel.use.panel = true; // a panel logs to the line's errors.log
    ASSERT_NO_THROW(host.emplace(std::move(panel), loop));
    host->createControl();
    host->show();
    loop.runUntilIdle();
    // Creating the control a second time on the same host would repeat the notes if they were tied
    // to the control; the counts below allow one set only.
    host->destroyControl();
    host->createControl();
    host->show();
    loop.runUntilIdle();
    const std::string errors = ::testing::internal::GetCapturedStderr();

    const auto view = host->describe();
    EXPECT_EQ(view["objects"]["Header"]["current"], "en");
    EXPECT_EQ(view["objects"]["Header"]["languages"].size(), tables - 1) << "all but de";
    EXPECT_TRUE(host->reports().empty());
    const std::string log = line.read("errors.log");
    const auto count = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    // The log file and standard error must each hold the same three lines: one for de.json, one
    // for xx.json and one naming the language used instead.
    for (const std::string* said : {&log, &errors}) {
        EXPECT_EQ(count(*said, "\n"), 3u) << *said;
        EXPECT_EQ(count(*said, "de.json' is not valid: malformed JSON: number overflow"), 1u);
        EXPECT_EQ(count(*said, "xx.json' is not valid: malformed JSON: number overflow"), 1u);
        EXPECT_EQ(count(*said, "the display starts in 'en' (English)\tVWSLangSelect\t\n"), 1u);
    }
}

// The value objects that show figures: rows, bars, the total and the summary.
std::vector<std::string> shownFigures(const nlohmann::json& view) {
    // The names are built in a fixed order, so lists taken at two moments can be compared
    // directly. An object without a "visible" member counts as hidden.
    std::vector<std::string> names = {"DrehGesammt", "DurchZahl"};
    for (int i = 1; i <= record::kRows; ++i)
        for (const char* row : {"DrehBeschriftung", "Zeit", "DrehBalken"})
            names.push_back(std::string(row) + "(" + std::to_string(i) + ")");
    std::vector<std::string> shown;
    for (const auto& name : names)
        if (view["objects"][name].value("visible", false))
            shown.push_back(name);
    return shown;
}

TEST_F(BadInput, AShiftWithoutASheetShowsNoFigures) {
    std::filesystem::remove(line.sheet("VRX1_5d"));
    const auto before = runShown();
    // Proves that figures do show for the shift displayed at start; otherwise the empty list after
    // the press would prove nothing.
    ASSERT_FALSE(shownFigures(before).empty());
    const auto view = runShown({"press:5"});
    EXPECT_EQ(shownFigures(view), std::vector<std::string>{});
    EXPECT_EQ(view["objects"]["DatumAnzeige"]["caption"], "none");
    EXPECT_TRUE(view["reports"].empty());
    EXPECT_TRUE(view["messages"].empty());
}

// Keeps one host alive throughout, unlike runShown, because the change has to reach a control that
// is already on display. No operator action is performed: draining the loop alone must bring the
// change in.
TEST_F(BadInput, ASheetRemovedWhileShownHidesItsFiguresUntilItIsBack) {
    LineHost host({line.path(), {}}, loop);
    host.createControl();
    host.show();
    loop.runUntilIdle();
    const auto shown = shownFigures(host.describe());
    ASSERT_FALSE(shown.empty());
    // Read before the removal so that the same bytes can be put back, and the same figures be
    // expected.
    const auto content = line.read("data/VRX1_1d.csv");

    std::filesystem::remove(line.sheet("VRX1_1d"));
    loop.runUntilIdle();
    EXPECT_EQ(shownFigures(host.describe()), std::vector<std::string>{});

    line.write("data/VRX1_1d.csv", content);
    loop.runUntilIdle();
    EXPECT_EQ(shownFigures(host.describe()), shown);
    EXPECT_EQ(host.describe()["objects"]["DatumAnzeige"]["caption"], "22.12.2026");
    EXPECT_TRUE(host.reports().empty());
}

} // namespace
} // namespace rotavist::platform
