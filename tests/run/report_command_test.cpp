// `rotavist report` end to end: the choices of export, a shift both current and archived
// reported once, the summary pages for several shifts, --with-panel, and what the summary's
// table says against the export of the same shifts.
#include "support/command_run.h"
#include "support/temp_line.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace rotavist::testing {
namespace {

// Keeps the shell from splitting or expanding a path on its way into the command line.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Runs the built command through a shell on a line of its own and reads the PDF back with the
// poppler tools, so the checks see what a reader of the report would see.
class ReportCommand : public ::testing::Test {
protected:
    // The shell's status is zero when both tools are found. Skipping in SetUp also keeps the test
    // body from running.
    void SetUp() override {
        if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo "
                        ">/dev/null 2>&1") != 0)
            GTEST_SKIP() << "poppler-utils are not installed (tools/install-deps.sh installs them)";
    }
    CommandRun rotavist(const std::string& command, const std::string& arguments) {
        return runShell("QT_QPA_PLATFORM=offscreen " + quoted(ROTAVIST_BINARY) + " " + command +
                        " --line " + quoted(line.path().string()) + " " + arguments);
    }
    // The report's pages and its text.
    std::pair<int, std::string> report(const std::string& arguments) {
        const auto file = scratch.path() / "report.pdf";
        const auto run = rotavist("report", arguments + " --out " + quoted(file.string()));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return one.
        EXPECT_EQ(run.status, 0) << run.err;
        const auto info = runShell("pdfinfo " + quoted(file.string())).out;
        const auto at = info.find("Pages:");
        // The label is six characters long and stoi skips the blanks after it, so "Pages:   8"
        // gives 8; without the label the count is -1, which matches no expectation. With -layout a
        // table row stays on one line of text, which the summary test relies on.
        return {at == std::string::npos ? -1 : std::stoi(info.substr(at + 6)),
                runShell("pdftotext -layout " + quoted(file.string()) + " -").out};
    }

    TempLine line;
    TemporaryDirectory scratch;
};

TEST_F(ReportCommand, AShiftBothCurrentAndArchivedIsReportedOnce) {
    // Current shift 2 of the sample is the archived 21122603.
    const auto [pages, text] = report("--shift 2 --archive 21122603");
    // Both options name the same shift. Counted twice, it would bring a second shift page.
    EXPECT_EQ(pages, 1) << text;
    EXPECT_NE(text.find("21.12.2026 22:00–06:00"), std::string::npos) << text;
    EXPECT_NE(text.find("(archived"), std::string::npos) << text;
}

TEST_F(ReportCommand, SeveralShiftsStartWithTheSummaryOfWhatTheExportSays) {
    const std::string range = "--archived --from 2026-12-20 --to 2026-12-21";
    const auto [pages, text] = report(range);
    // Two days of three shifts give six pages, preceded by two of summary.
    EXPECT_EQ(pages, 2 + 6);
    const auto summary =
        nlohmann::json::parse(rotavist("export", range + " --summary --format json").out);
    ASSERT_EQ(summary["shifts"].size(), 6u);
    for (const auto& shift : summary["shifts"]) {
        const std::string name = shift["shift_name"];
        // The summary comes first in the text, so the first place a shift's name is found is its
        // row there. The row is cut out up to the line's end, so that a total standing in another
        // row cannot satisfy the check.
        const auto at = text.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        const std::string line = text.substr(at, text.find('\n', at) - at);
        EXPECT_NE(line.find(shift["total"].get<std::string>()), std::string::npos) << line;
    }
}

TEST_F(ReportCommand, WithThePanelAPageStillPerShift) {
    // The panel has to share the page with the shift's figures, so one shift still makes one page,
    // and its footer must count the same.
    const auto [pages, text] = report("--shift 1 --with-panel");
    EXPECT_EQ(pages, 1);
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos) << text;
}

} // namespace
} // namespace rotavist::testing
