// A kind of sheet source that is neither the line's files nor the broker, plugged in through
// line.json alone: the display, the shift selection, export, report and check all read its
// sheets, with no sheet file left in the line.
#include "qt_test_support.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/platform/acquisition/sheet_locations.h"
#include "rotavist/platform/check/line_check.h"
#include "rotavist/platform/figures/shift_export.h"
#include "rotavist/platform/figures/shift_sheets.h"
#include "rotavist/platform/line/line_host.h"
#include "rotavist/platform/line/sheet_source_kinds.h"
#include "rotavist/platform/line/shift_sheet_times.h"
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/report_look.h"
#include "rotavist/qt/shift_report.h"

#include <QProcess>

#include <cstdlib>
#include <map>
#include <memory>

namespace rotavist::qt::testing {
namespace {

namespace fs = std::filesystem;
using Texts = std::map<std::string, std::string>; // sheet text by where()

// This name links the line.json written in SetUp to the factory registered there, and it also
// appears in the list of kinds that the last test expects in the refusal.
constexpr const char* kKind = "memory";
// Begins each key of the sheet map and therefore each place a source reports, so a test can tell
// from the place alone that a sheet came out of memory.
const std::string kPrefix = "memory:";

// Turns a source part into a key of the sheet map. A part that archivedShiftName finds no archived
// shift in keeps its own name, so "VRX1_3d" gives "memory:VRX1_3d"; otherwise the archived name
// follows "memory:archive/". SetUp builds its keys in the same two shapes, and the two must stay
// in step or lookups miss.
std::string whereOf(const std::string& sourcePart) {
    const std::string archived = platform::archivedShiftName(sourcePart);
    return kPrefix + (archived.empty() ? sourcePart : "archive/" + archived);
}

// Looked up when watched, as a file is; never changes.
class MemorySheetSource : public platform::SheetSource {
public:
    explicit MemorySheetSource(const Texts& texts) : m_texts(texts) {}
    // Only notes the place and the row limit and drops the outcome of the previous watch; the map
    // is not searched until read(), so a missing sheet does not fail here. The interval and the
    // callback go unused because this source has no changes to announce.
    void watch(const std::string& sourcePart, int lastRow, std::chrono::milliseconds,
               std::function<void()>) override {
        m_where = whereOf(sourcePart);
        m_lastRow = lastRow;
        m_sheet.reset();
        m_failure.reset();
        m_read = false;
    }
    void unwatch() override {}
    // The first call after watch() looks the sheet up and parses it; later calls return that same
    // sheet or throw that same failure again. The returned reference refers to m_sheet, so it
    // holds only until the next watch() resets it.
    const platform::Sheet& read() override {
        if (!m_read) {
            // Set before the attempt, so that a failed read counts as done too and is not tried
            // again on the next call.
            m_read = true;
            ++m_reads;
            const auto text = m_texts.find(m_where);
            try {
                if (text == m_texts.end())
                    throw Failure(err::kFileNotFound, "no sheet " + m_where);
                m_sheet = platform::Sheet::parse(text->second, m_where, m_lastRow);
            } catch (const Failure& failure) {
                m_failure = failure;
            }
        }
        if (m_failure)
            throw *m_failure;
        return *m_sheet;
    }
    // Counts attempts, failed ones included, and not calls: reading three times after one watch()
    // adds 1. watch() does not reset it, so the number never falls when the source moves to
    // another sheet.
    std::uint64_t readNumber() const override { return m_reads; }
    std::string where() const override { return m_where; }

private:
    // A reference to the fixture's map, which must outlive the source. A sheet erased from the map
    // is therefore missing at the next lookup.
    const Texts& m_texts;
    std::string m_where;
    int m_lastRow = 1;
    bool m_read = false;
    std::optional<platform::Sheet> m_sheet;
    std::optional<Failure> m_failure;
    std::uint64_t m_reads = 0;
};

// Lists the archive through the default listing of the sheet sources.
class MemorySheetSources : public platform::SheetSources {
public:
    explicit MemorySheetSources(const Texts& texts) : m_texts(texts) {}
    std::unique_ptr<platform::SheetSource> create() override {
        return std::make_unique<MemorySheetSource>(m_texts);
    }
    std::string where(const std::string& sourcePart) const override { return whereOf(sourcePart); }
    // Takes a place with its prefix, as archive() lists it, and not a source part, so it is looked
    // up without whereOf(). A place not in the map fails with the same code as read().
    platform::ShiftTimes shiftTimes(const std::string& sheet) const override {
        const auto text = m_texts.find(sheet);
        if (text == m_texts.end())
            throw Failure(err::kFileNotFound, "no sheet " + sheet);
        return platform::shiftTimesOf(platform::Sheet::parse(text->second, sheet));
    }
    platform::ArchiveContents archive() override {
        platform::ArchiveContents contents;
        const std::string archived = kPrefix + "archive/";
        // The map is ordered by key, so the archived sheets come out in ascending order of name.
        // Current sheets share the map but lack the "archive/" part and are passed over.
        for (const auto& [where, text] : m_texts)
            if (where.rfind(archived, 0) == 0) {
                // The prefix "memory:archive/" is 15 characters long, so the name is what follows
                // from position 15; a key "memory:archive/A" is listed as file "A.csv" with name
                // "A".
                const std::string name = where.substr(archived.size());
                contents.sheets.push_back({name + ".csv", name, where, true});
            }
        return contents;
    }

private:
    const Texts& m_texts;
};

// The text of a PDF as poppler reads it.
std::string pdfText(const fs::path& file) {
    QProcess pdftotext;
    // The final "-" sends the text to standard output, from where it is collected once the process
    // has ended. If the program cannot be started, the result is an empty string.
    pdftotext.start(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QString::fromStdString(file.string()), QStringLiteral("-")});
    pdftotext.waitForFinished();
    return pdftotext.readAllStandardOutput().toStdString();
}

// Holds two lines: one keeps its sheet files, the other has its sheets moved into the map. Most
// tests run the same work on both and compare the results, so the file line supplies the expected
// values and none are written out by hand.
class MemorySheetSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sheets move into memory: none is left in the line.
        const auto take = [&](const fs::path& folder, const std::string& prefix) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                // The stem drops the folder and the extension, which leaves the name whereOf()
                // produces for the same sheet.
                texts[kPrefix + prefix + entry.path().stem().string()] =
                    rotavist::testing::readFile(entry.path());
                fs::remove(entry.path());
            }
        };
        take(memoryLine.path() / "data", "");
        take(memoryLine.path() / "drives/d/Archiv/VRX", "archive/");
        // With no sheets taken, the comparisons below would prove nothing; a fatal failure here
        // keeps the test body from running.
        ASSERT_FALSE(texts.empty());
        ASSERT_TRUE(fs::is_empty(memoryLine.path() / "data"));
        // The factory captures this fixture to reach its map, so no platform using the kind may
        // outlive the test.
        platform::addSheetSourceKind(
            kKind, [this](platform::LinePlatform&) -> std::shared_ptr<platform::SheetSources> {
                return std::make_shared<MemorySheetSources>(texts);
            });
        memoryLine.write("line.json", R"({"sheetSource": "memory"})");
    }

    // What the operator sees on each line after the same steps.
    nlohmann::json shown(const fs::path& line,
                         const std::function<void(platform::LineHost&)>& step) {
        // Each call gets a new loop and host, so one step leaves nothing behind for the next. The
        // first run until idle settles the opening display before the step acts, and the second
        // settles what the step set going.
        QtEventLoop loop;
        platform::LineHost host({line, {}}, loop);
        host.createControl();
        host.show();
        loop.runUntilIdle();
        step(host);
        loop.runUntilIdle();
        return host.describe()["objects"];
    }

    QApplication& app = application();
    TempLine fileLine;
    TempLine memoryLine;
    Texts texts;
};

TEST_F(MemorySheetSourceTest, TheDisplayAndTheShiftSelectionShowItsSheets) {
    const std::vector<std::pair<const char*, std::function<void(platform::LineHost&)>>> steps{
        {"shift 1 shown", [](platform::LineHost&) {}},
        {"shift 3", [](platform::LineHost& host) { host.pressShiftKey(3); }},
        {"the shift selection offered", [](platform::LineHost& host) { host.pressShiftKey(8); }},
        {"an archived shift picked",
         [](platform::LineHost& host) {
             host.pressShiftKey(8);
             host.answerShiftSelection("20122601");
         }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        const auto expected = shown(fileLine.path(), step);
        const auto seen = shown(memoryLine.path(), step);
        EXPECT_EQ(seen, expected);
        // Guards against both lines being equally blank, which the comparison above would accept.
        EXPECT_NE(seen["DrehGesammt"]["caption"], "") << "figures shown";
    }
    const auto picker = shown(memoryLine.path(), [](platform::LineHost& host) {
        host.pressShiftKey(8);
    })["VRXShiftSelect"];
    EXPECT_GT(picker["entries"].size(), 8u) << "archived shifts listed";
    EXPECT_EQ(picker["entries"][0]["readable"], true) << picker.dump();
}

TEST_F(MemorySheetSourceTest, ExportReadsItsCurrentAndArchivedSheets) {
    const auto gathered = [](const fs::path& line, const platform::ShiftChoice& choice) {
        QtEventLoop loop;
        platform::LinePlatform platform(line, loop);
        platform::ShiftSheets sheets(platform, 1);
        return platform::gatherShifts(sheets, choice);
    };
    platform::ShiftChoice current;
    // Chooses the keys below the archive key, which stands for the selection and not for a shift
    // of its own. The archived choice further down leaves the keys empty and sets the flag
    // instead.
    for (int key = 1; key < child::kArchiveKey; ++key)
        current.keys.push_back(key);
    platform::ShiftChoice archived;
    archived.archived = true;
    for (const auto& choice : {current, archived}) {
        const auto expected = gathered(fileLine.path(), choice);
        const auto seen = gathered(memoryLine.path(), choice);
        EXPECT_EQ(seen.skipped, expected.skipped);
        ASSERT_EQ(seen.shifts.shifts.size(), expected.shifts.shifts.size());
        // Two empty results would be equal too, so at least one shift is required.
        ASSERT_FALSE(seen.shifts.shifts.empty());
        for (std::size_t i = 0; i < seen.shifts.shifts.size(); ++i) {
            const auto& a = seen.shifts.shifts[i];
            const auto& b = expected.shifts.shifts[i];
            SCOPED_TRACE(a.shift);
            EXPECT_EQ(a.shift, b.shift);
            // The place is the one value compared here that must differ between the lines: its
            // prefix shows that the figures were read from the map.
            EXPECT_EQ(a.sheet.rfind(kPrefix, 0), 0u) << a.sheet;
            EXPECT_EQ(a.figures.totalText, b.figures.totalText);
            ASSERT_EQ(a.figures.rows.size(), b.figures.rows.size());
            for (std::size_t r = 0; r < a.figures.rows.size(); ++r)
                EXPECT_EQ(a.figures.rows[r].caption, b.figures.rows[r].caption);
        }
    }
}

TEST_F(MemorySheetSourceTest, TheReportDrawsItsSheets) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; tools/install-deps.sh "
                        "installs it";
    TemporaryDirectory out;
    const auto text = [&](const fs::path& line) {
        // Both lines write to the same path, which works because the text is extracted before the
        // next call overwrites the report.
        const auto file = out.path() / "report.pdf";
        QtEventLoop loop;
        platform::LinePlatform platform(line, loop);
        platform::ShiftSheets sheets(platform, 1);
        platform::ShiftChoice choice;
        // Asks for a current shift by key and an archived one by selection, so a single report
        // draws on both kinds of sheet.
        choice.keys = {2};
        choice.selection = "20122601";
        const auto shifts = platform::gatherShifts(sheets, choice).shifts;
        // The time is fixed so that the clock cannot make the two texts differ. The page count is
        // passed in before any page is added, hence the shifts are gathered first.
        ShiftReport report(file, QDateTime(QDate(2026, 12, 22), QTime(6, 15)), lookOf(platform),
                           ShiftReport::pageCount(shifts.shifts.size()));
        report.addSummary({platform.settings().name, shifts});
        for (const auto& shift : shifts.shifts)
            report.addPage({platform.settings().name, shifts.machine, shifts.designation, shift});
        report.finish();
        return pdfText(file);
    };
    const std::string expected = text(fileLine.path());
    // If the extraction gave nothing, both texts would be empty and equal; finding a known word
    // first rules that out.
    ASSERT_NE(expected.find("Total"), std::string::npos) << expected;
    EXPECT_EQ(text(memoryLine.path()), expected);
}

TEST_F(MemorySheetSourceTest, TheCheckReadsItsSheets) {
    const auto faults = [](const fs::path& line) {
        std::vector<std::pair<std::string, std::string>> found;
        // The file of a fault is left out because a sheet in memory is named by its place there,
        // so that field may differ between the lines even when the faults agree.
        for (const auto& fault : platform::checkLine(line).faults)
            found.emplace_back(fault.where, fault.text);
        return found;
    };
    EXPECT_EQ(faults(memoryLine.path()), faults(fileLine.path()));

    // A sheet the source lacks is named as the source names it.
    texts.erase(kPrefix + "VRX1_3d");
    const auto check = platform::checkLine(memoryLine.path());
    const auto missing = std::find_if(
        check.faults.begin(), check.faults.end(),
        [](const platform::LineFault& fault) { return fault.file == "memory:VRX1_3d"; });
    // Must be fatal, since the next line dereferences the iterator.
    ASSERT_NE(missing, check.faults.end());
    EXPECT_EQ(missing->text.rfind("missing", 0), 0u) << missing->text;
}

// SetUp has already registered "memory", which is why the message must list it beside "files". The
// line.json written here replaces the one from SetUp, and the refusal is expected while the
// platform is being constructed.
TEST_F(MemorySheetSourceTest, AKindNoOneAddedIsRefusedWithTheKindsThereAre) {
    memoryLine.write("line.json", R"({"sheetSource": "ftp"})");
    QtEventLoop loop;
    try {
        platform::LinePlatform platform(memoryLine.path(), loop);
        FAIL() << "an unknown kind was taken";
    } catch (const platform::LineError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("sheetSource 'ftp' is no kind of sheet source: "
                            "write 'files', 'memory'"),
                  std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace rotavist::qt::testing
