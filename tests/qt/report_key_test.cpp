// The panel's report key: a press on the chosen footer key writes the shown shift's report
// into the line's reports folder and tells the operator, in a message, where or why not.
#include "rotavist/qt/report_key.h"
#include "rotavist_widget_fixture.h"
#include "support/sample_shift.h"

#include "rotavist/platform/line/operator_action.h"
#include "rotavist/qt/journal_log.h"

#include <sstream>

namespace rotavist::qt::testing {
namespace {

// Hides the fixture's start() with one of its own: the host is made for a panel, and a report key
// is bound to the given footer key with a clock that stands still. That clock, 2026-12-22
// 06:15:00, is where the 20261222-061500 in the expected file names comes from, and it puts
// repeated presses in the same second.
class ReportKeyTest : public RotavistWidgetFixture {
protected:
    void start(int key) {
        platform::LineOptions options{line.path(), {}};
        options.use.panel = true; // the report key is a panel's, and a panel keeps the line's log
        host.emplace(std::move(options), loop);
        RotavistWidget::Options widgetOptions;
        widgetOptions.twipsPerPixel = 15;
        // The tests read the messages from host->messages() afterwards; nobody is at the screen
        // here to confirm a box.
        widgetOptions.modalMessages = false;
        widget = std::make_unique<RotavistWidget>(*host, widgetOptions);
        widget->show();
        settle();
        reportKey = new ReportKey(*widget, key,
                                  [] { return QDateTime(QDate(2026, 12, 22), QTime(6, 15)); });
    }
    ReportKey* reportKey = nullptr;
    // Footer key k (1..11) of the 1280 screen, as the operator presses it.
    void pressFooterKey(int k) {
        // Whole-number division, 1280 / 11 = 116, so key 5 is pressed at x = 116 * 4 + 58 = 522,
        // the middle of the key.
        const int keyWidth = 1280 / 11;
        click(QPoint(keyWidth * (k - 1) + keyWidth / 2, 970));
    }
    std::vector<std::string> reports() const {
        std::vector<std::string> names;
        // With an error_code a missing folder gives the end iterator, so the list is empty instead
        // of an exception being thrown. The checks that nothing was written rely on this.
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(line.path() / "reports", error))
            names.push_back(entry.path().filename().string());
        // The directory's own order is unspecified. Sorted, '.' comes before '~', so the plain
        // name precedes the one with ~2.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ReportKeyTest, AKeyTheLayoutFileNoLongerUsesIsSaidInTheLogOnce) {
    start(5);
    EXPECT_EQ(reportKey->unavailable(), "");
    const std::string layout = "components/Rotavist/Rotavist.ini";
    std::string ini = line.read(layout);
    // Starting at machine 1's section keeps an F5 entry of an earlier section from being changed
    // instead. Without the section the inner find gives npos, the outer one then does too, and the
    // assertion stops the test.
    const auto used = ini.find("F5=TRUE", ini.find("[Machine1]"));
    ASSERT_NE(used, std::string::npos);
    ini.replace(used, 7, "F5=False");
    line.write(layout, ini);
    // The layout file has changed under a running host: the first showing must notice it, the
    // second must not log it again.
    for (int showing = 0; showing < 2; ++showing) {
        host->perform(platform::parseOperatorAction("show"));
        settle();
    }
    EXPECT_NE(reportKey->unavailable().find("footer key 5 is not in use"), std::string::npos)
        << reportKey->unavailable();
    const std::string log = line.read("errors.log");
    const auto first = log.find("the report key is gone: footer key 5 is not in use");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("the report key is gone", first + 1), std::string::npos) << "once";
}

TEST_F(ReportKeyTest, ThePrintKeyWritesTheShownShiftAndSaysWhere) {
    start(5); // machine 1's F5 is the print key
    pressFooterKey(1);
    EXPECT_TRUE(reports().empty()) << "another key writes nothing";
    pressFooterKey(5);
    ASSERT_EQ(reports(), std::vector<std::string>{"M1_shift-1_20261222-061500.pdf"});
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages().back(),
              "Shift report written: reports/M1_shift-1_20261222-061500.pdf");
    // The check of the PDF's text needs pdftotext and is left out where the shell does not find
    // it; the checks of file name and message hold either way.
    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
        const std::string command =
            "pdftotext '" + (line.path() / "reports" / reports()[0]).string() + "' -";
        std::string text;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        while (const auto n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        pclose(pipe);
        EXPECT_NE(text.find(rotavist::testing::SampleShift(line.path(), "VRX1", 1).total()),
                  std::string::npos)
            << "shift 1's total";
    }
    // A second press in the same second keeps the first report.
    pressFooterKey(5);
    EXPECT_EQ(reports(), (std::vector<std::string>{"M1_shift-1_20261222-061500.pdf",
                                                   "M1_shift-1_20261222-061500~2.pdf"}));
}

TEST_F(ReportKeyTest, AFolderThatCannotBeMadeIsToldToTheOperator) {
    writeFile(line.path() / "reports", "a file where the folder should be");
    start(5);
    pressFooterKey(5);
    ASSERT_EQ(host->messages().size(), 1u);
    // rfind from position 0 can match at the start alone, so this tests a prefix and leaves the
    // rest of the text free.
    EXPECT_EQ(host->messages().back().rfind("Shift report not written: cannot make the folder", 0),
              0u)
        << host->messages().back();
}

TEST_F(ReportKeyTest, NoReportWhileTheShiftSelectionIsOpen) {
    start(5);
    host->perform(platform::parseOperatorAction("press:8")); // the archive key
    // Lets the opening of the selection take effect before the footer key is pressed.
    loop.runUntilIdle();
    pressFooterKey(5);
    EXPECT_TRUE(reports().empty());
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages().back(),
              "Shift report not written: the shift selection is open; choose a shift first");
}

// The journal hears a written report as information, a report not written as a warning.
TEST_F(ReportKeyTest, TheJournalsPriorityFollowsTheMessage) {
    start(5);
    // Declared before the log that writes into it, so the stream is destroyed after the log.
    std::ostringstream journal;
    JournalLog log(*widget, journal);
    pressFooterKey(5);
    host->perform(platform::parseOperatorAction("press:8"));
    loop.runUntilIdle();
    pressFooterKey(5);
    settle();
    const std::string said = journal.str();
    // The number in angle brackets is the syslog level: 6 is information, 4 a warning.
    EXPECT_NE(said.find("<6>message: Shift report written: "), std::string::npos) << said;
    EXPECT_NE(said.find("<4>message: Shift report not written: "), std::string::npos) << said;
}

TEST_F(ReportKeyTest, TheFolderIsASettingOfTheLine) {
    // Written before start(), because the host reads its settings while it is made. reports()
    // lists the default folder, so the path is checked directly below.
    line.write("line.json", R"({"reportsDir": "print/shift"})");
    start(5);
    pressFooterKey(5);
    EXPECT_TRUE(
        std::filesystem::exists(line.path() / "print/shift/M1_shift-1_20261222-061500.pdf"));
    // A folder reached through the parent, or an absolute one, is refused in the host's
    // constructor, so no host comes to run with it.
    for (const char* outside : {R"({"reportsDir": "../elsewhere"})", R"({"reportsDir": "/tmp"})"}) {
        line.write("line.json", outside);
        EXPECT_THROW(platform::LineHost({line.path(), {}}, loop), platform::LineError) << outside;
    }
}

} // namespace
} // namespace rotavist::qt::testing
