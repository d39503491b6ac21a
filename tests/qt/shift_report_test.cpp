// The PDF shift report, read back with poppler's tools: the summary of several shifts first,
// then a page per shift with its heading, table and bar chart, numbered pages, texts in the
// line's language, long captions wrapped without cut words, the bars measured on the rendered
// pixels, the panel's picture only when asked for; a report that fails leaves the earlier file.
#include "qt_test_support.h"
#include "rotavist/platform/figures/export_fields.h"
#include "rotavist/platform/figures/shift_export.h"
#include "rotavist/platform/figures/shift_name.h"
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/report_palette.h"
#include "rotavist/qt/shift_report.h"

#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace rotavist::qt::testing {
namespace {

// Runs the command through the shell and returns what it prints on standard output. The error
// output is dropped and the exit status is not looked at, so a tool that fails shows up as text
// the caller cannot find.
std::string output(const std::string& command) {
    std::string out;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 4096> buffer{};
    // fread gives 0 at the end of the output, which ends the loop. The last block is usually
    // shorter than the buffer, so the append takes n bytes and not the whole array.
    while (const auto n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

bool havePoppler() {
    // The && chain makes the shell return 0 just when all three tools are found.
    return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null "
                       "2>&1 && command -v pdftoppm >/dev/null 2>&1") == 0;
}

int pageCount(const std::filesystem::path& pdf) {
    const std::string info = output("pdfinfo '" + pdf.string() + "'");
    // "Pages:" has six characters, so the number is parsed from at + 6, and stoi skips the blanks
    // before it. Without that line the result is -1, which no expected count equals.
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Giving the same number as first and last page limits pdftotext to that page, and the closing "-"
// sends the text to standard output. With layout, the cells of a table row stay on one text line,
// which the row checks need; without it the text comes in reading order.
std::string pageText(const std::filesystem::path& pdf, int page, bool layout = true) {
    const std::string n = std::to_string(page);
    return output(std::string("pdftotext ") + (layout ? "-layout " : "") + "-f " + n + " -l " + n +
                  " '" + pdf.string() + "' -");
}

// The text with each run of blanks and line ends as one blank.
std::string collapsed(const std::string& text) {
    // Blanks at the start are dropped because out is still empty, while one at the end can remain:
    // "\n a \n b\n" becomes "a b ". The cast matters for UTF-8 text, since isspace must not be
    // given a negative char.
    std::string out;
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    return out;
}

// A fixed time instead of the clock, so that the pages' "Report made 2026-12-22 06:15:00" can be
// compared literally.
const QDateTime kMade(QDate(2026, 12, 22), QTime(6, 15));

// Each test edits the files of its own line, gathers shifts from them, writes a PDF into the out
// directory and reads it back with the poppler tools.
class ShiftReportTest : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp also keeps the test's body from running, so a machine without the tools
    // reports skipped tests and not failures.
    void SetUp() override {
        if (!havePoppler())
            GTEST_SKIP() << "pdftotext, pdfinfo and pdftoppm (poppler-utils) are not "
                            "installed; tools/install-deps.sh installs them";
    }

    // The shifts as export and report gather them.
    platform::MachineShifts gather(const platform::ShiftChoice& choice, std::int16_t machine = 1) {
        // The platform is built anew from the line's directory on each call, so a test must make
        // its changes to line.json or the sheets before it calls gather.
        platform::LinePlatform platform(line.path(), loop);
        platform::ShiftSheets sheets(platform, machine);
        return platform::gatherShifts(sheets, choice).shifts;
    }
    // The report of those shifts as the report command writes it without the panel.
    std::filesystem::path write(const platform::MachineShifts& shifts,
                                const std::string& name = "report.pdf") {
        const auto file = out.path() / name;
        platform::LinePlatform platform(line.path(), loop);
        // The number of pages is fixed before the first one is drawn, because every page prints
        // "Page n of N". The pages added afterwards have to match it, or finish throws.
        ShiftReport report(file, kMade, lookOf(platform),
                           ShiftReport::pageCount(shifts.shifts.size()));
        // A single shift gets no summary, so its own page is page 1; with two or more shifts the
        // summary takes pages 1 and 2 and the shifts start at page 3.
        if (shifts.shifts.size() > 1)
            report.addSummary({platform.settings().name, shifts});
        for (const auto& shift : shifts.shifts)
            report.addPage({platform.settings().name, shifts.machine, shifts.designation, shift});
        report.finish();
        return file;
    }

    // Members are built in the order they are declared, so the application exists before the event
    // loop, which stands last.
    QApplication& app = application();
    TempLine line;
    TemporaryDirectory out;
    QtEventLoop loop;
};

// Both days belong to the range: 20 to 21 December gives the six shifts the summary test counts
// on.
platform::ShiftChoice archivedBetween(platform::Day from, platform::Day to) {
    platform::ShiftChoice choice;
    choice.archived = true;
    choice.from = from;
    choice.to = to;
    return choice;
}

TEST_F(ShiftReportTest, TheSummaryComesFirstThenAPagePerShiftEveryPageNumbered) {
    const auto shifts = gather(archivedBetween({2026, 12, 20}, {2026, 12, 21}));
    // An assertion that stops the test, since the page numbers below are worked out from six
    // shifts.
    ASSERT_EQ(shifts.shifts.size(), 6u);
    const auto file = write(shifts);
    // Two summary pages and six shift pages make 8.
    ASSERT_EQ(pageCount(file), 8) << "a table page, a chart page and six shift pages";
    for (int page = 1; page <= 8; ++page) {
        SCOPED_TRACE(page);
        const std::string text = pageText(file, page);
        EXPECT_NE(text.find("Page " + std::to_string(page) + " of 8"), std::string::npos);
        EXPECT_NE(text.find("Report made 2026-12-22 06:15:00"), std::string::npos);
        EXPECT_NE(text.find("M1 (1)"), std::string::npos);
    }
    // The table: a line per shift with its name, total, summary and the classes' shares.
    const std::string table = pageText(file, 1);
    EXPECT_NE(table.find("Shifts compared"), std::string::npos);
    for (const auto& shift : shifts.shifts) {
        const auto& f = shift.figures;
        const std::string name = platform::shiftName(shift);
        // The name marks where the shift's row begins. The text from there to the line's end is
        // searched, so a figure standing in another shift's row cannot satisfy the check.
        const auto at = table.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        const std::string line = table.substr(at, table.find('\n', at) - at);
        EXPECT_NE(line.find(f.totalText), std::string::npos) << line;
        EXPECT_NE(line.find(platform::summaryText(f, '.')), std::string::npos) << line;
        for (const auto& row : f.rows)
            EXPECT_NE(line.find(platform::shareText(row.sharePercent, '.')), std::string::npos)
                << line;
    }
    const std::string charts = pageText(file, 2);
    EXPECT_NE(charts.find("Summary figure over the shifts"), std::string::npos);
    EXPECT_NE(charts.find("Shares of the speed classes"), std::string::npos);
    EXPECT_NE(charts.find("1 0-50 /min"), std::string::npos) << "the classes' legend";

    // Shift pages follow the order in which the shifts were gathered: index 0 is on page 3, index
    // 5 on page 8.
    for (std::size_t i = 0; i < shifts.shifts.size(); ++i) {
        const auto& shift = shifts.shifts[i];
        SCOPED_TRACE(shift.shift);
        const std::string text = pageText(file, static_cast<int>(i) + 3);
        EXPECT_NE(text.find("Shift report"), std::string::npos);
        EXPECT_NE(text.find(platform::shiftName(shift)), std::string::npos);
        // The marker may be broken over two lines on the page, so it is looked for in the
        // reading-order text with line ends turned into blanks.
        EXPECT_NE(
            collapsed(pageText(file, static_cast<int>(i) + 3, false)).find("(archived shift)"),
            std::string::npos);
        // The date is dereferenced without a check, so every archived shift in the test data must
        // have one.
        EXPECT_NE(text.find(platform::shownDay(*shift.figures.date)), std::string::npos);
        EXPECT_NE(text.find("Time zone"), std::string::npos);
        for (const auto& row : shift.figures.rows) {
            EXPECT_NE(text.find(row.caption), std::string::npos) << row.caption;
            EXPECT_NE(text.find(row.durationText), std::string::npos) << row.durationText;
            // On a shift's page the share is followed by a blank and the percent sign; in the
            // summary table above it is looked up without them.
            EXPECT_NE(text.find(platform::shareText(row.sharePercent, '.') + " %"),
                      std::string::npos);
        }
        EXPECT_NE(text.find("Total"), std::string::npos);
        EXPECT_NE(text.find(shift.figures.totalText), std::string::npos);
    }
    // A night shift's end is on the next day.
    EXPECT_NE(pageText(file, 3).find("22:00 – 06:00 (22.12.2026)"), std::string::npos)
        << pageText(file, 3);

    // The fonts travel with the file: pdffonts' "emb" column, fifth from the end.
    const std::string fonts = output("pdffonts '" + file.string() + "'");
    std::istringstream lines(fonts);
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        // Splits the line at blanks. A font's type can itself consist of several words, so the
        // columns are counted from the end, where their number is fixed: emb, sub, uni and the two
        // numbers of the object ID.
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        // Passes over the heading, the dashed rule and short lines. The size is tested first, so
        // w[0] is not read from an empty line.
        if (w.size() < 7 || w[0] == "name" || w[0].rfind("---", 0) == 0)
            continue;
        ++listed;
        EXPECT_EQ(w[w.size() - 5], "yes") << line;
    }
    // With no font listed the loop would check nothing and the test would pass, so at least one is
    // required.
    EXPECT_GT(listed, 0) << fonts;
}

// Two shifts give a report with both kinds of page, two for the summary and two for the shifts,
// hence "Seite 4 von 4". The whole document is searched at once.
TEST_F(ShiftReportTest, EveryTextComesFromTheLinesLanguage) {
    line.write("line.json", R"({"language": "de", "name": "Werk Nord, Linie 2"})");
    platform::ShiftChoice choice;
    choice.keys = {1, 3};
    const std::string text = output("pdftotext '" + write(gather(choice)).string() + "' -");
    for (const char* german :
         {"Schichtbericht", "Schichten im Vergleich", "Summe", "Geschwindigkeitsklasse",
          "Seite 1 von 4", "Seite 4 von 4", "Bericht erstellt", "Zeitzone", "Linie",
          "Werk Nord, Linie 2", "Anteile der Geschwindigkeitsklassen"})
        EXPECT_NE(text.find(german), std::string::npos) << german;
    // The search is for exact substrings in the same case. "Linie" does not contain "Line", so the
    // German words looked for above do not set off this check.
    for (const char* english : {"Shift report", "Total", "Page", "none", "Time zone", "Line"})
        EXPECT_EQ(text.find(english), std::string::npos) << english;
}

TEST_F(ShiftReportTest, AMissingNameOrDateSaysNoneInTheLinesLanguage) {
    // This line.json leaves out the name, which is what the report has to show as "keine".
    line.write("line.json", R"({"language": "de"})");
    platform::ShiftChoice choice;
    choice.keys = {1};
    const std::string text = pageText(write(gather(choice)), 1);
    EXPECT_NE(text.find("keine"), std::string::npos) << text;
    EXPECT_EQ(text.find("none"), std::string::npos);
}

// Puts two captions into the sheet: one with blanks where it can be wrapped, and one of 160
// letters with no place to break, which has to be cut with an ellipsis.
TEST_F(ShiftReportTest, ALongCaptionWrapsBetweenWordsAndAnOverlongOneEndsVisibly) {
    const std::string longCaption =
        "Sehr langsamer Lauf unterhalb der Nenngeschwindigkeit mit häufigen kurzen Stopps "
        "wegen Materialmangel";
    const std::string overlong(160, 'W');
    auto sheet = line.read("data/VRX1_1d.csv");
    // 9 and 11 are the lengths of the captions replaced. If the sheet did not hold one of them,
    // find would give npos and replace would throw, so the test cannot go on with an unchanged
    // sheet.
    sheet.replace(sheet.find("0-50 /min"), 9, longCaption);
    sheet.replace(sheet.find("50-100 /min"), 11, overlong);
    line.write("data/VRX1_1d.csv", sheet);
    platform::ShiftChoice choice;
    choice.keys = {1};
    const std::string text = pageText(write(gather(choice)), 1, false);
    // The set holds each word as it stands between blanks. A caption word cut at a line end would
    // appear as two pieces and its whole form would be missing; count is 0 or 1 however often a
    // word occurs.
    std::set<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.insert(word);
    std::istringstream caption(longCaption);
    for (std::string word; caption >> word;)
        EXPECT_EQ(words.count(word), 1u) << "'" << word << "' whole in:\n" << text;
    bool elided = false;
    // The shortened caption must begin with the W's and carry the ellipsis within the same word.
    for (const auto& word : words)
        elided = elided || (word.rfind("WWW", 0) == 0 && word.find("…") != std::string::npos);
    EXPECT_TRUE(elided) << text;
    EXPECT_EQ(words.count(overlong), 0u);
}

// The bars of a shift's page on the rendered pixels: one per shown row in row order, each as
// long as its share.
TEST_F(ShiftReportTest, TheBarsStandInRowOrderAndAsLongAsTheirShares) {
    platform::ShiftChoice choice;
    choice.selection = "21122602";
    const auto shifts = gather(choice);
    const auto file = write(shifts);
    const auto png = out.path() / "page";
    // The resolution of 100 dpi is also part of pixelsPerPercent below, so the two must be changed
    // together.
    ASSERT_EQ(std::system(
                  ("pdftoppm -r 100 -png -f 1 -l 1 '" + file.string() + "' '" + png.string() + "'")
                      .c_str()),
              0);
    QImage page;
    // pdftoppm adds a page number to the name it is given, so the picture is found by its
    // extension; it is the one PNG in this directory.
    for (const auto& entry : std::filesystem::directory_iterator(out.path()))
        if (entry.path().extension() == ".png")
            page.load(QString::fromStdString(entry.path().string()));
    ASSERT_FALSE(page.isNull());
    struct Box {
        // Starting values no pixel can have: the first one found sets all four edges, and later
        // ones can only widen the box.
        int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
    };
    std::map<int, Box> boxes;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            for (int row = 1; row <= 8; ++row) {
                const QColor& c = classColour(row);
                // The differences of the three channels are added up and must stay below 12. That
                // allows for rounding in the rendering but leaves out the blended pixels at a
                // bar's edge.
                if (std::abs(pixel.red() - c.red()) + std::abs(pixel.green() - c.green()) +
                        std::abs(pixel.blue() - c.blue()) <
                    12) {
                    Box& b = boxes[row];
                    b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                    b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                }
            }
        }
    const auto& rows = shifts.shifts[0].figures.rows;
    // Rows without a share or below 1 % are left out here and in the loop below. One percent is
    // about 6 pixels, too short to measure a bar well.
    std::vector<int> shown;
    for (const auto& row : rows)
        if (row.sharePercent && *row.sharePercent >= 1)
            shown.push_back(row.row);
    ASSERT_GE(shown.size(), 3u);
    // 150 mm stand for 100 %: at 100 dpi a share of s % is s * 1.5 / 25.4 * 100 pixels long.
    const double pixelsPerPercent = 150.0 / 25.4 * 100 / 100;
    int previousTop = -1;
    const int left = boxes[shown[0]].left;
    for (const auto& row : rows) {
        if (!row.sharePercent || *row.sharePercent < 1)
            continue;
        SCOPED_TRACE(row.row);
        ASSERT_EQ(boxes.count(row.row), 1u);
        const Box& b = boxes[row.row];
        // previousTop holds the bottom edge of the bar before, so this asks for bars that follow
        // each other downwards without overlapping.
        EXPECT_GT(b.top, previousTop) << "in row order";
        previousTop = b.bottom;
        EXPECT_NEAR(b.left, left, 1) << "from one axis";
        // Both edges belong to the bar, hence the 1: from 100 to 158 are 59 pixels.
        EXPECT_NEAR(b.right - b.left + 1, *row.sharePercent * pixelsPerPercent, 2.5);
    }
}

TEST_F(ShiftReportTest, ThePanelsPictureOnlyWhenAskedFor) {
    // The part of the page's pixels whose grey value is below 96 of 255, or -1 when the picture
    // could not be loaded. Text and bars darken a page little, the panel's picture a lot.
    const auto darkShare = [&](const std::filesystem::path& pdf) {
        const auto png = out.path() / (pdf.stem().string() + "-page");
        // With -singlefile no page number is added, so the picture's name is known beforehand. 40
        // dpi is enough for a share of the area.
        std::system(
            ("pdftoppm -r 40 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'")
                .c_str());
        QImage page(QString::fromStdString(png.string() + ".png"));
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                dark += qGray(page.pixel(x, y)) < 96 ? 1 : 0;
        return page.isNull() ? -1.0 : double(dark) / (page.width() * page.height());
    };
    platform::ShiftChoice choice;
    choice.keys = {3};
    const auto plain = write(gather(choice), "plain.pdf");
    const auto withPanel = out.path() / "panel.pdf";
    {
        // The report is finished and destroyed at the end of this block, before the tools read the
        // file.
        platform::LinePlatform platform(line.path(), loop);
        ShiftReport report(withPanel, kMade, lookOf(platform), 1);
        // Shows the same shift 3 as the plain report, so the panel's picture is what makes the
        // difference between the two.
        addPanelPages(report, {line.path(), {}}, loop, 1, {"3"});
        report.finish();
    }
    EXPECT_LT(darkShare(plain), 0.05) << "a white page";
    EXPECT_GT(darkShare(withPanel), darkShare(plain) + 0.05) << "the panel's dark picture";
    EXPECT_EQ(pageCount(withPanel), 1);
    EXPECT_NE(pageText(withPanel, 1).find("Page 1 of 1"), std::string::npos);
}

TEST_F(ShiftReportTest, AnUnfinishedReportLeavesTheEarlierFile) {
    const auto file = out.path() / "report.pdf";
    writeFile(file, "earlier report");
    {
        platform::LinePlatform platform(line.path(), loop);
        // Announces two pages although one is added, which makes the report incomplete.
        ShiftReport report(file, kMade, lookOf(platform), 2);
        addPanelPages(report, {line.path(), {}}, loop, 1, {"1"});
        // One page of two: finish refuses, the destructor removes the temporary.
        EXPECT_THROW(report.finish(), std::logic_error);
    }
    EXPECT_EQ(rotavist::testing::readFile(file), "earlier report");
    // Counts every entry in the directory. One means the earlier report alone, so a temporary left
    // under another name would be noticed.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(out.path()))
        ++files;
    EXPECT_EQ(files, 1) << "no temporary is left";
}

TEST_F(ShiftReportTest, AnArchivedShiftNeedsTheArchiveKeyForThePanel) {
    // Without an archive key the display cannot show an archived shift.
    auto ini = line.read("drives/c/TalvorVRX/Kavrin.ini");
    // 21 is the length of the text replaced; if the ini file did not contain it, replace would
    // throw.
    ini.replace(ini.find("ArchivMaxAgeInDays=30"), 21, "ArchivMaxAgeInDays=0");
    line.write("drives/c/TalvorVRX/Kavrin.ini", ini);
    platform::LinePlatform platform(line.path(), loop);
    ShiftReport report(out.path() / "report.pdf", kMade, lookOf(platform), 1);
    // The refusal has to come while the page is being added, before finish is reached.
    EXPECT_THROW(addPanelPages(report, {line.path(), {}}, loop, 1, {"20122601"}),
                 std::invalid_argument);
}

} // namespace
} // namespace rotavist::qt::testing
