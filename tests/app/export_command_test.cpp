// `rotavist export` end to end on private copies of the sample line: every format read back,
// the figures compared with what `show --json` displays, and the statuses of bad input.
#include "rotavist/core/base/value.h"
#include "rotavist/core/control/shift_record.h"
#include "support/command_run.h"
#include "support/sample_shift.h"
#include "support/temp_line.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace rotavist {
namespace {

using testing::CommandRun;
using testing::runShell;

// Wraps text in single quotes, so the shell passes spaces, semicolons and double quotes through
// literally. Nothing is escaped, so the text itself must hold no single quote.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// A CSV reader as RFC 4180 has it: quoted fields may hold the delimiter, "" and line breaks.
std::vector<std::vector<std::string>> readCsv(const std::string& text, char delimiter = ',') {
    // Starts with one open record, so rows.back() is valid from the first character on. Empty
    // input leaves just that record, which the pop at the end drops again.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one, or the first half of ""
            // would end the field. Both characters are consumed and one is kept: "a""b" reads as
            // a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == delimiter) {
            rows.back().push_back(std::move(field));
            // A moved-from string holds an unspecified value, so it is cleared before the next
            // field is collected.
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // CR LF closes the field and its record together and opens a fresh record; the extra
            // increment steps over the LF.
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            // The failure is recorded without stopping, and the LF is kept as field text so that
            // reading goes on.
            EXPECT_NE(c, '\n') << "a bare LF ends no record";
            field += c;
        }
    }
    // After a closing CR LF the open record has no fields and no pending text. Input that stops in
    // mid-record fails here, and the pop below drops its unfinished record.
    EXPECT_TRUE(rows.back().empty() && field.empty()) << "the last record ends with CR LF";
    rows.pop_back();
    return rows;
}

// The order matters as much as the names. Tests pick CSV columns by index (share_pct is 10),
// derive worksheet letters from the same positions (K for share_pct) and compare the JSON keys in
// sequence.
const std::vector<std::string> kFields = {
    "machine", "designation", "shift",      "date",      "start",     "end",
    "row",     "caption",     "duration_s", "duration",  "share_pct", "total_s",
    "total",   "summary",     "shift_name", "shift_key", "archive"};

// GoogleTest builds a new fixture for each test, so changes made to the line or to the scratch
// folder in one test do not reach the next.
class ExportCommand : public ::testing::Test {
protected:
    // The arguments go into the shell command as they are. Callers therefore quote their own
    // values, and may also add shell syntax such as a redirection.
    CommandRun rotavist(const std::string& arguments) {
        return runShell(quoted(ROTAVIST_BINARY) + " " + arguments);
    }
    // Replaces the first `from` in a file of the line.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = line.read(file);
        const auto at = text.find(from);
        // A fatal assertion leaves just this helper, not the calling test: the file stays
        // unedited, the failure is recorded and the caller runs on.
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        text.replace(at, from.size(), to);
        line.write(file, text);
    }
    CommandRun exportShifts(const std::string& arguments) {
        return rotavist("export --line " + quoted(line.path().string()) + " " + arguments);
    }
    nlohmann::json exportJson(const std::string& arguments) {
        const auto run = exportShifts(arguments + " --format json");
        // ASSERT macros need a function returning void, so a bad status is merely recorded here.
        // If the output is not JSON either, parse throws and ends the test.
        EXPECT_EQ(run.status, 0) << run.err;
        return nlohmann::json::parse(run.out);
    }
    // Takes a string of --set arguments, which put the display on a machine and shift the way the
    // export's own options do for exportJson.
    nlohmann::json show(const std::string& sets) {
        const auto run =
            rotavist("show --json --line " + quoted(line.path().string()) + " " + sets);
        EXPECT_EQ(run.status, 0) << run.err;
        return nlohmann::json::parse(run.out);
    }
    // The selection texts of the machine's archived shifts in the sample, e.g. "20122601".
    std::vector<std::string> archivedSelections(const std::string& designation) {
        std::vector<std::string> selections;
        // The file name carries the date as YYMMDD, then a two-digit shift number.
        const std::regex name("d" + designation + "_(\\d\\d)(\\d\\d)(\\d\\d)_(\\d\\d)\\.csv");
        for (const auto& entry :
             std::filesystem::directory_iterator(line.path() / "drives/d/Archiv/VRX")) {
            std::smatch m;
            // The match results point into this string, so it needs a name and must outlive them;
            // a temporary would leave them dangling.
            const std::string file = entry.path().filename().string();
            // Turns the name's YYMMDD_SS into the selection's DDMMYYSS: dM1_261220_01.csv gives
            // 20, 12, 26 and 01, so "20122601".
            if (std::regex_match(file, m, name))
                selections.push_back(m[3].str() + m[2].str() + m[1].str() + m[4].str());
        }
        // Directory iteration has no defined order, so callers may rely on the contents but not on
        // the sequence.
        return selections;
    }

    testing::TempLine line;
    testing::TemporaryDirectory scratch{"rotavist-export-"};
};

// What the display shows for one shift, in the export's terms.
struct Shown {
    std::vector<std::pair<std::string, std::string>> rows; // caption, duration
    // The date is held as YYYY-MM-DD and the times as HH:MM:SS. An empty summary stands for one
    // the display hides, which the export writes as null.
    std::string total, summary, date, start, end;
};

// Reduces the display's objects to the same form exported() builds from records, so the two can be
// compared member by member.
Shown shownBy(const nlohmann::json& view) {
    const auto& o = view["objects"];
    Shown shown;
    // The display's indexes count from 1, as in "Zeit(1)". Hidden rows are left out, because the
    // export has records for the shown rows alone.
    for (int i = 1; i <= record::kRows; ++i) {
        const auto index = "(" + std::to_string(i) + ")";
        if (o["DrehBeschriftung" + index]["visible"])
            shown.rows.emplace_back(o["DrehBeschriftung" + index]["caption"],
                                    o["Zeit" + index]["caption"]);
    }
    shown.total = o["DrehGesammt"]["caption"];
    if (o["DurchZahl"]["visible"])
        shown.summary = o["DurchZahl"]["caption"];
    // The sample line shows dates DD.MM.YYYY and times "start-end".
    const std::string date = o["DatumAnzeige"]["caption"];
    // Reorders by fixed positions: "21.12.2026" has its year at 6, month at 3 and day at 0, giving
    // "2026-12-21".
    shown.date = date.substr(6, 4) + "-" + date.substr(3, 2) + "-" + date.substr(0, 2);
    const std::string times = o["ZeitAnzeige"]["caption"];
    // In "22:00:00-06:00:00" the start fills positions 0 to 7, the dash sits at 8 and the end
    // begins at 9.
    shown.start = times.substr(0, 8);
    shown.end = times.substr(9, 8);
    return shown;
}

// Gathers the records of one shift. The JSON type of `shift` counts: current shifts carry a number
// and archived ones a string, and a number never equals a string. If no record matches, the result
// stays empty and the comparison with the display fails.
Shown exported(const nlohmann::json& records, const nlohmann::json& shift) {
    Shown shown;
    for (const auto& r : records) {
        if (r["shift"] != shift)
            continue;
        shown.rows.emplace_back(r["caption"], r["duration"]);
        // The shift's total, summary, date and times are repeated on its records, so they are
        // simply overwritten on each pass and the last record's values remain.
        shown.total = r["total"];
        // A numeric summary is a JSON number: written as the display writes it.
        const auto& summary = r["summary"];
        // The three cases end up as display text: null becomes empty like a hidden summary, a
        // string is taken as it is, and a number goes through Value for its spelling.
        shown.summary = summary.is_null()     ? ""
                        : summary.is_string() ? summary.get<std::string>()
                                              : Value(summary.get<double>()).toText();
        shown.date = r["date"];
        shown.start = r["start"];
        shown.end = r["end"];
    }
    return shown;
}

// Non-fatal checks, so one run reports each figure that differs. The caller's SCOPED_TRACE says
// which shift it was.
void expectSame(const Shown& display, const Shown& out) {
    EXPECT_EQ(out.rows, display.rows);
    EXPECT_EQ(out.total, display.total);
    EXPECT_EQ(out.summary, display.summary);
    EXPECT_EQ(out.date, display.date);
    EXPECT_EQ(out.start, display.start);
    EXPECT_EQ(out.end, display.end);
}

TEST_F(ExportCommand, FiguresAreThoseTheDisplayShowsForEveryShiftAndArchivedShift) {
    for (const int machine : {1, 2, 3}) {
        const std::string m = std::to_string(machine);
        const std::string designation = "M" + m;
        // The display takes its machine from this variable, while the export is told with
        // --machine. The trailing space separates it from the --set that follows.
        const std::string onMachine = "--set 'Ch-1.intern<.aktuelle_maschine>=" + m + "' ";
        for (int key = 1; key <= 8; ++key) {
            SCOPED_TRACE("machine " + m + " shift " + std::to_string(key));
            const auto records = exportJson("--machine " + m + " --shift " + std::to_string(key));
            // Fatal, because the next lines read records[0].
            ASSERT_FALSE(records.empty());
            EXPECT_EQ(records[0]["machine"], machine);
            EXPECT_EQ(records[0]["designation"], designation);
            expectSame(shownBy(show(onMachine + "--set 'Ch-1.intern<.angewaehlteschicht>=" +
                                    std::to_string(key) + "'")),
                       exported(records, key));
        }
        const auto archived = exportJson("--machine " + m + " --archived");
        const auto selections = archivedSelections(designation);
        // Without a lower bound, an archive folder in which no name matched would let the loop
        // below pass without comparing anything.
        ASSERT_GE(selections.size(), 13u);
        // A shift has several records, one per shown row; the set reduces them to distinct shifts.
        // Equal counts here, together with the comparison of each selection below, rule out both
        // missing and additional shifts.
        std::set<std::string> exportedShifts;
        for (const auto& r : archived)
            exportedShifts.insert(r["shift"].get<std::string>());
        EXPECT_EQ(exportedShifts.size(), selections.size());
        for (const auto& selection : selections) {
            SCOPED_TRACE("machine " + m + " archived " + selection);
            // An archived shift is displayed by choosing key 8 and giving its date text. The inner
            // double quotes sit inside the single-quoted argument, so they reach the program as
            // part of the value.
            expectSame(shownBy(show(onMachine +
                                    "--set 'Ch-1.intern<.angewaehlteschicht>=8' "
                                    "--set 'tr1<.dateforarchive>=\"" +
                                    selection + "\"'")),
                       exported(archived, selection));
        }
    }
}

TEST_F(ExportCommand, CsvHasTheHeaderAndOneRecordPerShownRow) {
    const auto run = exportShifts("--shift 3");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = readCsv(run.out);
    // A header and at least one record; fatal, because rows[0] is read next.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], kFields);
    const auto json = exportJson("--shift 3");
    // Comes from SampleShift and not from another export, so an error shared by the CSV and JSON
    // output would still show in this column.
    const std::string total = testing::SampleShift(line.path(), "VRX1", 3).total();
    // The header accounts for the additional row, which is also why json[i] is compared with
    // rows[i + 1] below.
    ASSERT_EQ(rows.size(), json.size() + 1);
    for (std::size_t i = 0; i < json.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& r = json[i];
        const auto& c = rows[i + 1];
        // Fatal, since the checks that follow index fields up to 12.
        ASSERT_EQ(c.size(), kFields.size());
        EXPECT_EQ(c[2], "3");
        EXPECT_EQ(c[3], r["date"]);
        EXPECT_EQ(c[7], r["caption"]);
        EXPECT_EQ(c[8], std::to_string(r["duration_s"].get<int>()));
        EXPECT_DOUBLE_EQ(std::stod(c[10]), r["share_pct"].get<double>());
        EXPECT_EQ(c[10].find('.'), c[10].size() - 2) << "one decimal: " << c[10];
        EXPECT_EQ(c[12], total);
    }
}

TEST_F(ExportCommand, CommaLocalesGetASemicolonAndDecimalCommas) {
    // The semicolon is quoted because the shell would otherwise end the command there.
    const auto run = exportShifts("--shift 1 --delimiter ';' --decimal-comma");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = readCsv(run.out, ';');
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], kFields);
    // The decimal comma needs no quotes once the semicolon separates fields: read with ';', "10,1"
    // stays one field.
    EXPECT_EQ(rows[1][10], "10,1");
    EXPECT_EQ(rows[1][13], testing::SampleShift(line.path(), "VRX1", 1).summary(','));
}

TEST_F(ExportCommand, FieldsWithDelimitersQuotesAndLineBreaksAreQuoted) {
    // Row 1 of shift 2 gets a caption that needs every kind of quoting.
    const auto sheet = line.read("data/VRX1_2d.csv");
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Cuts the sheet at its LFs; any CR stays at the end of its line, and the LF is put back when
    // the lines are joined again.
    for (std::size_t end; (end = sheet.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(sheet.substr(start, end - start));
    // Sheet row 13 is index 12, so at least 13 lines must exist before it is touched.
    ASSERT_GE(lines.size(), 13u);
    std::string& row13 = lines[12];
    const std::string caption = "Stops, \"long\" ones";
    // D13 is the fourth field.
    std::size_t comma = 0;
    // Each pass moves to just behind the next comma, so three passes end on the first character of
    // field D. This counts raw commas, so fields A to C must hold no quoted ones.
    for (int i = 0; i < 3; ++i)
        comma = row13.find(',', comma) + 1;
    const std::size_t next = row13.find(',', comma);
    // Replaces what lies between the two commas with the caption in CSV form: enclosed in quotes,
    // with its inner quotes doubled.
    row13 = row13.substr(0, comma) + "\"Stops, \"\"long\"\" ones\"" + row13.substr(next);
    std::string rewritten;
    for (const auto& l : lines)
        rewritten += l + "\n";
    line.write("data/VRX1_2d.csv", rewritten);

    const auto run = exportShifts("--shift 2");
    ASSERT_EQ(run.status, 0) << run.err;
    // First the raw bytes, to prove the quoting itself, then the value after reading, to prove
    // that it survives.
    EXPECT_NE(run.out.find("\"Stops, \"\"long\"\" ones\""), std::string::npos);
    const auto rows = readCsv(run.out);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1][7], caption);
    // With ';' the comma is no longer special, but the quotes in the caption still call for
    // quoting.
    const auto semicolon = readCsv(exportShifts("--shift 2 --delimiter ';'").out, ';');
    EXPECT_EQ(semicolon[1][7], caption);
}

// A member of a workbook, through unzip as any reader of the file would get it.
std::string unzipped(const std::filesystem::path& workbook, const std::string& member) {
    // With -p, unzip writes the member's contents to standard output. The status is not looked at,
    // so a missing member shows up as failed expectations on the text.
    return runShell("unzip -p " + quoted(workbook.string()) + " " + member).out;
}

TEST_F(ExportCommand, XlsxHasOneTypedSheetPerShift) {
    if (std::system("command -v unzip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unzip is not installed (tools/install-deps.sh installs it)";
    // No --format is given below; the .xlsx extension selects the workbook.
    const auto file = scratch.path() / "shifts.xlsx";
    const auto run =
        exportShifts("--archived --from 2026-12-20 --to 2026-12-21 --out " + quoted(file.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto workbook = unzipped(file, "xl/workbook.xml");
    const std::regex sheetName("<sheet name=\"([^\"]+)\"");
    std::vector<std::string> names;
    for (std::sregex_iterator it(workbook.begin(), workbook.end(), sheetName), end; it != end; ++it)
        names.push_back((*it)[1]);
    // Both ends of the range count: three shifts on each of the two days make six sheets, the
    // newest first.
    EXPECT_EQ(names, (std::vector<std::string>{"2026-12-21 shift 03", "2026-12-21 shift 02",
                                               "2026-12-21 shift 01", "2026-12-20 shift 03",
                                               "2026-12-20 shift 02", "2026-12-20 shift 01"}));

    const auto strings = unzipped(file, "xl/sharedStrings.xml");
    // Cells refer to shared strings by position, so the order of this vector is what makes the
    // lookup below work. It expects one <t> element per string.
    std::vector<std::string> shared;
    const std::regex text("<t[^>]*>([^<]*)</t>");
    for (std::sregex_iterator it(strings.begin(), strings.end(), text), end; it != end; ++it)
        shared.push_back((*it)[1]);
    const auto styles = unzipped(file, "xl/styles.xml");
    // The percent sign is quoted inside the number format, so a spreadsheet prints it as plain
    // text without multiplying by 100. That is why the cells hold 2.8 and not 0.028.
    EXPECT_NE(styles.find("formatCode=\"0.0&quot;%&quot;\""), std::string::npos) << styles;
    // The brackets let the hours count past 24 instead of wrapping round to zero.
    EXPECT_NE(styles.find("formatCode=\"[hh]:mm:ss\""), std::string::npos);

    // The first sheet against the JSON export of the same shift, cell by cell.
    const auto json = exportJson("--archive 21122603");
    const auto sheet = unzipped(file, "xl/worksheets/sheet1.xml");
    // Groups 1 and 2 are the column and row, 4 is present just for shared strings, and 5 is the
    // value: a string index in that case, otherwise the number itself.
    const std::regex cell("<c r=\"([A-Z]+)(\\d+)\"( s=\"\\d+\")?( t=\"s\")?><v>([^<]*)</v></c>");
    std::map<std::string, std::string> cells;
    for (std::sregex_iterator it(sheet.begin(), sheet.end(), cell), end; it != end; ++it) {
        const auto& m = *it;
        cells[m[1].str() + m[2].str()] = m[4].matched ? shared.at(std::stoul(m[5])) : m[5].str();
    }
    // The 17 fields run from A to Q, so a single letter is enough for the column.
    for (std::size_t c = 0; c < kFields.size(); ++c)
        EXPECT_EQ(cells[std::string(1, char('A' + c)) + "1"], kFields[c]);
    // Looks for the last record's row with count, because operator[] would quietly insert an empty
    // cell. Row 1 is the header, so record i stands in row i + 2.
    ASSERT_EQ(cells.count("A" + std::to_string(json.size() + 1)), 1u);
    for (std::size_t i = 0; i < json.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string r = std::to_string(i + 2);
        const auto& record = json[i];
        EXPECT_EQ(cells["C" + r], "21122603");
        EXPECT_EQ(cells["H" + r], record["caption"]);
        EXPECT_EQ(std::stod(cells["I" + r]), record["duration_s"].get<double>());
        // Durations are stored as fractions of a day: 3600 s is 1/24, and times 86400 it is 3600
        // again. The tolerance absorbs the rounding of the written fraction.
        EXPECT_NEAR(std::stod(cells["J" + r]) * 86400, record["duration_s"].get<double>(), 1e-6);
        EXPECT_EQ(std::stod(cells["K" + r]), record["share_pct"].get<double>()) << "2.8, not 0.028";
        EXPECT_NEAR(std::stod(cells["E" + r]), 22.0 / 24, 1e-9); // 22:00:00 as a time
        EXPECT_EQ(std::stod(cells["N" + r]), record["summary"].get<double>());
    }
    // Spreadsheet dates count days: 2026-01-01 is 46023, and 21 December comes 354 days later,
    // giving 46377.
    EXPECT_EQ(cells["D2"], "46377"); // 2026-12-21 as a date
}

TEST_F(ExportCommand, SkippedArchiveFilesAreNamedAndSetTheStatus) {
    const auto archive = std::filesystem::path("drives/d/Archiv/VRX");
    // Unreadable as a sheet (an open quote), oversized, misnamed, and one without a record.
    line.write(archive / "dM1_261222_01.csv", "\"open\n");
    line.write(archive / "dM1_261222_02.csv", std::string(9 * 1024 * 1024, 'x'));
    line.write(archive / "dM1_2612_01.csv", "1\n");
    line.write(archive / "dM1_261222_03.csv", "1\n");
    const auto run = exportShifts("--archived --format json");
    // Status 1 means records were written but files were skipped; with nothing to write it would
    // be 2.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("dM1_261222_01.csv"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("dM1_261222_02.csv"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("dM1_2612_01.csv"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("dM1_261222_03.csv"), std::string::npos) << run.err;
    // Parses because the messages about skipped files go to standard error and leave the JSON on
    // standard output whole.
    const auto records = nlohmann::json::parse(run.out);
    std::set<std::string> shifts;
    for (const auto& r : records)
        shifts.insert(r["shift"].get<std::string>());
    EXPECT_EQ(shifts.size(), 14u) << "the readable shifts are all exported";
    EXPECT_EQ(records[0]["shift"], "21122603") << "newest first";

    // The four bad files are still in place; the option alone turns status 1 into 0.
    EXPECT_EQ(exportShifts("--archived --allow-skipped").status, 0);
}

TEST_F(ExportCommand, BadUsageAndNothingExportedEndWithStatus2) {
    struct Case {
        const char* arguments;
        const char* said;
    };
    // The arguments are shell text, and `said` is a fragment of the expected message. Neighbouring
    // cases differ in how far they get: 2012260 has seven digits, 32122601 has eight but no such
    // day, and 01012601 is well formed but not in the archive.
    const Case cases[] = {
        {"", "choose --shift K, --current"},
        {"--shift 1 --current", "drop --shift"},
        {"--archived --last 7d --from 2026-12-01", "without --from"},
        {"--archived --last 7", "--last '7'"},
        {"--archived --last 0d", "--last '0d'"},
        {"--archived --from tomorrow", "today or yesterday"},
        {"--shift 9", "no shift key"},
        {"--archive 32122601", "names no day"},
        {"--archive 2012260", "no DDMMYYSS"},
        {"--archived --from 2026-12-21 --to 2026-12-20", "before --from"},
        {"--archived --from 2026-13-01", "is no day"},
        {"--shift 1 --from 2026-12-01", "go with --archived"},
        {"--shift 1 --machine 7", "machine 7 does not exist"},
        {"--shift 1 --format xml", "--format 'xml'"},
        {"--shift 1 --delimiter '\"'", "--delimiter"},
        {"--archive 01012601", "nothing exported"},
        {"--archived --from 2030-01-01",
         "nothing exported: no archived shift of M1 lies from 2030-01-01 on; the archive holds "
         "from 2026-12-17 to 2026-12-21"},
        {"--archived --from 2020-01-01 --to 2020-01-31",
         "no archived shift of M1 lies from 2020-01-01 to 2020-01-31; the archive holds from "
         "2026-12-17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto run = exportShifts(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // Standard output must stay empty on failure, so a redirected file cannot be mistaken for
        // an export.
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // Goes through rotavist directly, because exportShifts puts in the fixture's own line.
    const auto missingLine =
        rotavist("export --shift 1 --line " + quoted((scratch.path() / "none").string()));
    EXPECT_EQ(missingLine.status, 2);
}

TEST_F(ExportCommand, AMachineVariableThatCannotBeReadIsNamed) {
    // The trailing comma is removed with the entry, so the file stays valid JSON and just the
    // variable is missing.
    edit("variables.json", "\"Ch-1.intern<.aktuelle_maschine>\": 1,", "");
    const auto run = exportShifts("--shift 1");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot be read from 'Ch-1.intern<.aktuelle_maschine>'"),
              std::string::npos)
        << run.err;
    // The unread variable must not turn into a complaint about a machine 0.
    EXPECT_EQ(run.err.find("machine 0"), std::string::npos) << run.err;
    EXPECT_EQ(exportShifts("--shift 1 --machine 1").status, 0) << "a machine given still exports";
}

TEST_F(ExportCommand, AnArchiveFolderThatCannotBeUsedIsSaid) {
    // The doubled backslashes are single ones in the file. The new value is a bare name without
    // drive or root.
    edit("drives/c/TalvorVRX/Kavrin.ini", "ArchivDir=d:\\Archiv\\VRX", "ArchivDir=Archiv");
    const auto run = exportShifts("--archived");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("the archive folder cannot be used"), std::string::npos) << run.err;
    EXPECT_EQ(exportShifts("--shift 1").status, 0) << "the current shifts still export";
}

TEST_F(ExportCommand, AShiftWithoutASheetIsSkipped) {
    std::filesystem::remove(line.sheet("VRX1_4d"));
    const auto run = exportShifts("--shift 4");
    // The one shift asked for is skipped, so nothing is left to export: status 2, not the 1 of a
    // partial export.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("VRX1_4d.csv"), std::string::npos) << run.err;
}

TEST_F(ExportCommand, OutIsReplacedOnlyByAWholeExport) {
    const auto out = scratch.path() / "figures.csv";
    testing::writeFile(out, "earlier export\n");
    // Nothing to export: the earlier file stays.
    EXPECT_EQ(exportShifts("--archive 01012601 --out " + quoted(out.string())).status, 2);
    // A failed export must leave the target's bytes as they were, not truncate it first.
    EXPECT_EQ(testing::readFile(out), "earlier export\n");

    ASSERT_EQ(exportShifts("--shift 1 --out " + quoted(out.string())).status, 0);
    const auto rows = readCsv(testing::readFile(out));
    EXPECT_EQ(rows[0], kFields);
    // No temporary is left beside it.
    int files = 0;
    // rfind with position 0 tests for a prefix. The leading dot tells a temporary name such as
    // ".figures.csv…" from the finished figures.csv.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        files += entry.path().filename().string().rfind(".figures.csv", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 0);

    // Where no file can be made: a message, status 2, nothing left behind.
    for (const auto& target : {scratch.path() / "missing" / "figures.csv", scratch.path()}) {
        SCOPED_TRACE(target.string());
        const auto run = exportShifts("--shift 1 --out " + quoted(target.string()));
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    }
    // The export must not create the missing parent folder either.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "missing"));
}

TEST_F(ExportCommand, TheFormatFollowsTheOutFilesExtension) {
    const auto out = scratch.path() / "figures.json";
    ASSERT_EQ(exportShifts("--shift 1 --out " + quoted(out.string())).status, 0);
    // ordered_json keeps the keys as they stand in the file; plain nlohmann::json would sort them
    // by name and hide a wrong order.
    const auto json = nlohmann::ordered_json::parse(testing::readFile(out));
    ASSERT_TRUE(json.is_array());
    std::vector<std::string> keys;
    for (const auto& [key, value] : json[0].items())
        keys.push_back(key);
    EXPECT_EQ(keys, kFields) << "the keys in the order of the fields";
}

TEST_F(ExportCommand, TextThatIsNoUtf8ComesOutAsUtf8) {
    // A caption written on a Windows code page: "Caf" and the Latin-1 byte of e acute.
    auto sheet = line.read("data/VRX1_1d.csv");
    const auto at = sheet.find("0-50 /min");
    ASSERT_NE(at, std::string::npos);
    // Swaps the nine characters of "0-50 /min" for four bytes, the last of which does not form
    // valid UTF-8 on its own.
    sheet.replace(at, 9, "Caf\xE9");
    line.write("data/VRX1_1d.csv", sheet);
    for (const char* format : {"csv", "json"}) {
        SCOPED_TRACE(format);
        const auto run = exportShifts(std::string("--shift 1 --format ") + format);
        ASSERT_EQ(run.status, 0) << run.err;
        // EF BF BD is U+FFFD, the replacement character, in UTF-8. The raw E9 must be gone as
        // well, which the next line checks.
        EXPECT_NE(run.out.find("Caf\xEF\xBF\xBD"), std::string::npos);
        EXPECT_EQ(run.out.find("Caf\xE9"), std::string::npos);
    }
}

TEST_F(ExportCommand, AWorkbookGoesToARedirectedStandardOutput) {
    const auto file = scratch.path() / "piped.xlsx";
    // The redirection is part of the shell command, so the workbook's bytes go straight from
    // standard output to the file.
    const auto run = rotavist("export --line " + quoted(line.path().string()) +
                              " --shift 1 --format xlsx > " + quoted(file.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing::readFile(file).substr(0, 2), "PK") << "a zip container";
}

TEST_F(ExportCommand, ReportWritesAPdfWithTheSameStatuses) {
    // Asking for the command's help shows whether this build has it; a nonzero status skips the
    // test instead of failing it.
    if (rotavist("report --help").status != 0)
        GTEST_SKIP() << "this build has no Qt host, so no report command";
    const auto pdf = scratch.path() / "shift.pdf";
    const auto report = [&](const std::string& arguments) {
        return rotavist("report --line " + quoted(line.path().string()) + " --out " +
                        quoted(pdf.string()) + " " + arguments);
    };
    const auto run = report("--shift 2");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing::readFile(pdf).substr(0, 5), "%PDF-");
    // Kept to compare byte by byte after the failing run below, which writes to the same path.
    const std::string written = testing::readFile(pdf);

    const auto nothing = report("--archive 01012601");
    EXPECT_EQ(nothing.status, 2);
    EXPECT_NE(nothing.err.find("nothing reported"), std::string::npos) << nothing.err;
    EXPECT_EQ(testing::readFile(pdf), written) << "the earlier report stays";

    // An open quote makes the sheet unreadable. Its date, 22 December, lies within --from
    // 2026-12-21, so the report has to skip it.
    line.write("drives/d/Archiv/VRX/dM1_261222_01.csv", "\"open\n");
    EXPECT_EQ(report("--archived --from 2026-12-21").status, 1);
    EXPECT_EQ(report("--archived --from 2026-12-21 --allow-skipped").status, 0);
    EXPECT_EQ(rotavist("report --shift 1").status, 2) << "--out is required";
}

} // namespace
} // namespace rotavist
