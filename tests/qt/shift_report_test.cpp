// The PDF shift report, read back with poppler's tools: a page a shift, the captions,
// durations, shares and total of each shift, in the line's language; a report that fails
// leaves the earlier file.
#include "qt_test_support.h"
#include "rotavist/platform/figures/export_fields.h"
#include "rotavist/platform/figures/shift_sheets.h"
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/shift_report.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace rotavist::qt::testing {
namespace {

// Runs a shell command and returns what it printed. Error output is dropped and the exit status is
// not looked at, so a command that fails shows up as empty or short text.
std::string output(const std::string& command) {
    std::string out;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 4096> buffer{};
    // fread gives 0 at the end of the output, which ends the loop; n may be less than the buffer,
    // so just that many bytes are added.
    while (const auto n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

// Both tools have to be found, since the shell joins the two lookups with a logical and.
bool havePoppler() {
    return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null "
                       "2>&1") == 0;
}

int pageCount(const std::filesystem::path& pdf) {
    const std::string info = output("pdfinfo '" + pdf.string() + "'");
    // The number follows the six characters of "Pages:", and stoi skips the blanks between.
    // Without that word the result is -1, which equals no expected count.
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

class ShiftReportTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so a machine without the tools shows
    // skipped tests instead of failed ones.
    void SetUp() override {
        if (!havePoppler())
            GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed; "
                            "tools/install-deps.sh installs them";
    }
    // Members are built in the order they stand, so the application exists before a test makes
    // loops, fonts or pages.
    QApplication& app = application();
    TempLine line;
    TemporaryDirectory out;
};

TEST_F(ShiftReportTest, OnePagePerShiftWithItsCaptionsDurationsSharesAndTotal) {
    // Two current shifts and one archived one, so that both ways of reading a sheet go into the
    // same report.
    const std::vector<std::string> shifts = {"1", "3", "20122601"};
    const auto file = out.path() / "report.pdf";
    {
        QtEventLoop loop;
        // The fixed time is what the line "Report made 2026-12-22 06:15:00" is checked against on
        // the pages.
        ShiftReport report(file, QDateTime(QDate(2026, 12, 22), QTime(6, 15)));
        addShiftPages(report, {line.path(), {}}, loop, 1, shifts);
        EXPECT_EQ(report.pages(), 3);
        // The report takes its place under the final name with finish(); the file is read after
        // this block has destroyed the report and its loop.
        report.finish();
    }
    ASSERT_EQ(pageCount(file), 3);

    QtEventLoop loop;
    platform::LinePlatform platform(line.path(), loop);
    // The expected figures are read from the line's sheets a second time, apart from the report,
    // so no durations or shares need to be written into the test.
    platform::ShiftSheets sheets(platform, 1);
    for (std::size_t page = 0; page < shifts.size(); ++page) {
        SCOPED_TRACE(shifts[page]);
        // pdftotext counts pages from 1, so index 0 is asked for as "-f 1 -l 1". The same first
        // and last page keeps the text of other shifts out.
        const std::string text =
            output("pdftotext -layout -f " + std::to_string(page + 1) + " -l " +
                   std::to_string(page + 1) + " '" + file.string() + "' -");
        // A selection of one character is a current shift's number, a longer one names an archived
        // shift: "3" goes to current(3), "20122601" to archived().
        const auto shift = shifts[page].size() == 1 ? sheets.current(std::stoi(shifts[page]))
                                                    : sheets.archived(shifts[page]);
        // Without rows the loop below would check nothing and the page would pass unread.
        ASSERT_FALSE(shift.figures.rows.empty());
        for (const auto& row : shift.figures.rows) {
            EXPECT_NE(text.find(row.caption), std::string::npos) << row.caption;
            EXPECT_NE(text.find(row.durationText), std::string::npos) << row.durationText;
            EXPECT_NE(text.find(platform::shareText(row.sharePercent, '.') + " %"),
                      std::string::npos);
        }
        EXPECT_NE(text.find("Total"), std::string::npos);
        EXPECT_NE(text.find(shift.figures.totalText), std::string::npos);
        EXPECT_NE(text.find(platform::dayText(shift.figures.date)), std::string::npos);
        EXPECT_NE(text.find("Report made 2026-12-22 06:15:00"), std::string::npos);
        EXPECT_NE(text.find("M1 (1)"), std::string::npos);
    }
    // The fonts travel with the file: pdffonts' "emb" column, fifth from the end.
    const std::string fonts = output("pdffonts '" + file.string() + "'");
    std::istringstream lines(fonts);
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        // Skips the heading, the dashed rule and lines too short to be a font's entry.
        if (w.size() < 7 || w[0] == "name" || w[0].rfind("---", 0) == 0)
            continue;
        ++listed;
        // Counted from the end, because a font type such as "CID TrueType" is two words and shifts
        // the columns when counted from the front.
        EXPECT_EQ(w[w.size() - 5], "yes") << line;
    }
    // At least one font must have been listed, or the loop would have proved nothing about
    // embedding.
    EXPECT_GT(listed, 0) << fonts;
}

TEST_F(ShiftReportTest, TextsFollowTheLinesLanguage) {
    // The setting is written before the pages are added, as the line's language is read from it
    // then.
    line.write("line.json", R"({"language": "de"})");
    const auto file = out.path() / "bericht.pdf";
    QtEventLoop loop;
    ShiftReport report(file, QDateTime::currentDateTime());
    // Machine 2 and shift 2 here, so the heading with the machine's name is checked for a second
    // machine as well.
    addShiftPages(report, {line.path(), {}}, loop, 2, {"2"});
    report.finish();
    const std::string text = output("pdftotext '" + file.string() + "' -");
    EXPECT_NE(text.find("Schichtbericht"), std::string::npos) << text;
    EXPECT_NE(text.find("Summe"), std::string::npos);
    EXPECT_NE(text.find("Geschwindigkeitsklasse"), std::string::npos);
    EXPECT_NE(text.find("M2 (2)"), std::string::npos);
}

TEST_F(ShiftReportTest, AnUnfinishedReportLeavesTheEarlierFile) {
    const auto file = out.path() / "report.pdf";
    // Stands in the target's place before the report is begun; its text must survive unchanged.
    writeFile(file, "earlier report");
    {
        QtEventLoop loop;
        ShiftReport report(file, QDateTime::currentDateTime());
        addShiftPages(report, {line.path(), {}}, loop, 1, {"1"});
        // Destroyed without finish, as when a later page fails.
    }
    // Read after the block, when the report's destructor has run and had its chance to clean up.
    EXPECT_EQ(rotavist::testing::readFile(file), "earlier report");
    // The folder is counted whole, so a temporary under whatever name would raise the count above
    // 1.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(out.path()))
        ++files;
    EXPECT_EQ(files, 1) << "no temporary is left";
}

TEST_F(ShiftReportTest, AnArchivedShiftNeedsTheArchiveKey) {
    // Without an archive key the display cannot show an archived shift.
    auto ini = line.read("drives/c/TalvorVRX/Kavrin.ini");
    // The 21 characters replaced are the whole of "ArchivMaxAgeInDays=30"; a maximum age of 0
    // leaves the line without an archive key.
    ini.replace(ini.find("ArchivMaxAgeInDays=30"), 21, "ArchivMaxAgeInDays=0");
    line.write("drives/c/TalvorVRX/Kavrin.ini", ini);
    QtEventLoop loop;
    ShiftReport report(out.path() / "report.pdf", QDateTime::currentDateTime());
    // The refusal comes while the page is being added, before finish(), so no report file is made
    // for a shift the display could not show.
    EXPECT_THROW(addShiftPages(report, {line.path(), {}}, loop, 1, {"20122601"}),
                 std::invalid_argument);
}

} // namespace
} // namespace rotavist::qt::testing
