// `rotavist export --summary`: one line per shift, its figures those `show --json` displays for
// the shift, a column per speed class whatever the shift shows, the same in CSV, JSON and a
// workbook read back by openpyxl; a shift both current and archived counted once.
#include "rotavist/core/base/value.h"
#include "support/command_run.h"
#include "support/temp_line.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace rotavist {
namespace {

using testing::CommandRun;
using testing::runShell;

// Same rule as for any single-quoted shell word: the text must hold no single quote. The unnamed
// namespace keeps this helper apart from the one of the same name in the other test.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Yields one field more than there are delimiters, so empty fields keep their place: "a,,b" gives
// three, and an empty line gives one empty field.
std::vector<std::string> split(const std::string& line, char delimiter) {
    std::vector<std::string> fields(1);
    for (const char c : line)
        if (c == delimiter)
            fields.emplace_back();
        else
            fields.back() += c;
    return fields;
}

// The CSV's lines without their CR LF; the sample's fields need no quotes.
std::vector<std::vector<std::string>> csvLines(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    // Collects lines that end in CR LF and moves on by two to step over the pair; text after the
    // last CR LF is not returned.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(split(text.substr(start, end - start), ','));
    return lines;
}

// As the line and the scratch folder are members, each test starts from its own copies and may
// rewrite archive files freely.
class ExportSummary : public ::testing::Test {
protected:
    CommandRun exportShifts(const std::string& arguments) {
        return runShell(quoted(ROTAVIST_BINARY) + " export --line " + quoted(line.path().string()) +
                        " " + arguments);
    }
    // Unlike the plain JSON export, which is an array of records, the summary is an object with
    // "shifts" and "classes".
    nlohmann::json summaryJson(const std::string& arguments) {
        const auto run = exportShifts(arguments + " --summary --format json");
        EXPECT_EQ(run.status, 0) << run.err;
        return nlohmann::json::parse(run.out);
    }
    // Returns just the "objects" part of the display, so callers index it by object name.
    nlohmann::json shown(const std::string& sets) {
        const auto run = runShell(quoted(ROTAVIST_BINARY) + " show --json --line " +
                                  quoted(line.path().string()) + " " + sets);
        EXPECT_EQ(run.status, 0) << run.err;
        return nlohmann::json::parse(run.out)["objects"];
    }

    testing::TempLine line;
    testing::TemporaryDirectory scratch{"rotavist-summary-"};
};

TEST_F(ExportSummary, EachLineHoldsTheFiguresTheDisplayShowsForItsShift) {
    const auto summary = summaryJson("--archived --from 2026-12-20 --to 2026-12-21");
    // Three shifts on each of the two days, with both ends of the range included.
    ASSERT_EQ(summary["shifts"].size(), 6u);
    std::string previous;
    for (const auto& s : summary["shifts"]) {
        const std::string archive = s["archive"];
        SCOPED_TRACE(archive);
        EXPECT_TRUE(s["shift_key"].is_null());
        // Rearranges DDMMYYSS into YYMMDDSS so that comparing text compares time: 21122603 becomes
        // 26122103. The first shift is compared with an empty string, which sorts before it.
        const std::string sortable = archive.substr(4, 2) + archive.substr(2, 2) +
                                     archive.substr(0, 2) + archive.substr(6, 2);
        EXPECT_LT(previous, sortable) << "oldest first";
        previous = sortable;
        const auto o = shown("--set 'Ch-1.intern<.angewaehlteschicht>=8' "
                             "--set 'tr1<.dateforarchive>=\"" +
                             archive + "\"'");
        EXPECT_EQ(s["total"], o["DrehGesammt"]["caption"]);
        // The JSON number is turned into text by Value, since the display's caption is text.
        EXPECT_EQ(Value(s["summary"].get<double>()).toText(), o["DurchZahl"]["caption"]);
        // Every class has its share, 0 where the display hides the row.
        const auto longForm =
            nlohmann::json::parse(exportShifts("--archive " + archive + " --format json").out);
        for (int row = 1; row <= 8; ++row) {
            const auto index = "(" + std::to_string(row) + ")";
            // The plain export has records for shown rows alone, so a class without a record keeps
            // this 0, and the summary must state the same 0 instead of leaving the class out.
            double expected = 0;
            for (const auto& r : longForm)
                if (r["row"] == row)
                    expected = r["share_pct"];
            EXPECT_EQ(s["share_pct"][std::to_string(row)].get<double>(), expected) << row;
            // A hidden row must have had no record, or one with a share of 0; this ties the
            // expected zero to what the display does.
            if (!o["DrehBeschriftung" + index]["visible"].get<bool>()) {
                EXPECT_EQ(expected, 0) << row;
            }
        }
    }
    ASSERT_EQ(summary["classes"].size(), 8u);
    EXPECT_EQ(summary["classes"][0]["caption"], "0-50 /min");
}

TEST_F(ExportSummary, EveryClassKeepsItsColumnKeyedByRowWithTheNewestCaption) {
    // The newest archived shift renames class 2 and has no time in class 1.
    auto sheet = line.read("drives/d/Archiv/VRX/dM1_261221_03.csv");
    const auto at = sheet.find("50-100 /min");
    ASSERT_NE(at, std::string::npos);
    // The eleven characters of "50-100 /min" are replaced in this one archive file; the other
    // shifts in the range keep their old caption.
    sheet.replace(at, 11, "renamed");
    line.write("drives/d/Archiv/VRX/dM1_261221_03.csv", sheet);
    const auto run = exportShifts("--archived --from 2026-12-20 --to 2026-12-21 --summary");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = csvLines(run.out);
    // The header and six shifts.
    ASSERT_EQ(lines.size(), 7u);
    // Twelve fixed columns come first, so class k stands at index 11 + k: class 1 at 12, class 2
    // at 13 and class 8 at 19.
    ASSERT_EQ(lines[0].size(), 12u + 8u);
    EXPECT_EQ(lines[0][12], "1 0-50 /min");
    // The heading takes the caption of the newest shift, although older shifts in the same range
    // still have the former one. The row number in front keeps the column identifiable.
    EXPECT_EQ(lines[0][13], "2 renamed");
    EXPECT_EQ(lines[0][19], "8") << "a class without a caption keeps its column";
    for (const auto& l : lines)
        EXPECT_EQ(l.size(), lines[0].size());
    EXPECT_EQ(lines[1][19], "0.0");
    EXPECT_EQ(lines[1][3], "20.12.2026 06:00–14:00");
}

TEST_F(ExportSummary, AShiftBothCurrentAndArchivedIsCountedOnceAsArchived) {
    // Current shift 2 of the sample is the archived 21122603.
    const auto both = summaryJson("--shift 2 --archive 21122603");
    // The same shift is asked for twice, by key and by archive text, and must give one line, with
    // the archived form winning.
    ASSERT_EQ(both["shifts"].size(), 1u);
    EXPECT_EQ(both["shifts"][0]["archive"], "21122603");
    EXPECT_EQ(both["shifts"][0]["shift_name"], "21.12.2026 22:00–06:00");
    const auto all = summaryJson("--current --archived");
    std::set<std::string> names;
    // insert reports false for a value already present, so a second line with the same date and
    // start fails here.
    for (const auto& s : all["shifts"])
        EXPECT_TRUE(
            names.insert(s["date"].get<std::string>() + s["start"].get<std::string>()).second)
            << s["shift_name"];
    const auto current = summaryJson("--shift 1")["shifts"][0];
    EXPECT_EQ(current["shift_name"], "0 · 22.12.2026 06:00–14:00") << "as the key is labelled";
    // The key stays 1 although the label in the name starts with 0.
    EXPECT_EQ(current["shift_key"], 1);
    EXPECT_TRUE(current["archive"].is_null());
    // Date and start are joined without a separator, as in the inserts above. The running shift
    // has no archived twin, so merging must not drop it.
    EXPECT_NE(names.count("2026-12-2206:00:00"), 0u) << "the running shift stays";
}

// openpyxl from Debian's Python: a python3 earlier on the PATH may lack it.
constexpr const char* kReadWorkbook = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
summary = book.worksheets[0]
rows = [[{"type": type(c.value).__name__, "value": c.value if not hasattr(c.value, "isoformat")
          else c.value.isoformat(), "format": c.number_format} for c in row]
        for row in summary.iter_rows()]
print(json.dumps({"sheets": book.sheetnames, "charts": len(summary._charts), "rows": rows},
                 default=str))
)";

TEST_F(ExportSummary, TheWorkbookStartsWithATypedSummarySheetAndItsTrendChart) {
    if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0)
        GTEST_SKIP() << "Debian's python3-openpyxl is not installed (tools/install-deps.sh "
                        "installs it)";
    const auto file = scratch.path() / "summary.xlsx";
    const auto script = scratch.path() / "read.py";
    // The reader goes into a file of its own, which spares quoting Python code for the shell.
    testing::writeFile(script, kReadWorkbook);
    const std::string range = "--archived --from 2026-12-20 --to 2026-12-21";
    ASSERT_EQ(exportShifts(range + " --summary --out " + quoted(file.string())).status, 0);
    const auto read =
        runShell("/usr/bin/python3 " + quoted(script.string()) + " " + quoted(file.string()));
    ASSERT_EQ(read.status, 0) << read.err;
    const auto book = nlohmann::json::parse(read.out);
    // The summary sheet comes in front of one sheet for each of the six shifts.
    ASSERT_EQ(book["sheets"].size(), 7u);
    EXPECT_EQ(book["sheets"][0], "Summary");
    EXPECT_EQ(book["charts"], 1) << "the trend chart";
    const auto& rows = book["rows"];
    ASSERT_GE(rows.size(), 7u);
    // The CSV of the same range is the reference. Both begin with the header, so row r of the
    // sheet belongs to line r.
    const auto csv = csvLines(exportShifts(range + " --summary").out);
    for (std::size_t c = 0; c < csv[0].size(); ++c)
        EXPECT_EQ(rows[0][c]["value"], csv[0][c]);
    for (std::size_t r = 1; r < csv.size(); ++r) {
        SCOPED_TRACE(r);
        const auto& cells = rows[r];
        // The type names are Python's, as openpyxl returns them: dates, times and numbers must be
        // real cell values, not text that merely looks right.
        EXPECT_EQ(cells[0]["type"], "int");
        EXPECT_EQ(cells[3]["value"], csv[r][3]);
        EXPECT_EQ(cells[6]["type"], "datetime");
        EXPECT_EQ(cells[7]["type"], "time");
        EXPECT_EQ(cells[11]["type"], "float");
        // The eight class columns, at 12 to 19. They hold the percent figure itself, and the
        // quoted sign in the format adds "%" without scaling the number.
        for (std::size_t c = 12; c < 20; ++c) {
            EXPECT_EQ(cells[c]["format"], "0.0\"%\"");
            EXPECT_DOUBLE_EQ(cells[c]["value"].get<double>(), std::stod(csv[r][c])) << c;
        }
    }
}

} // namespace
} // namespace rotavist
