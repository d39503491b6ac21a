// The line check on copies of the sample line, each broken in one way: the fault is found
// once, in the right file, at the right place, with the right severity.
#include "rotavist/platform/check/line_check.h"

#include "rotavist/platform/line/line_platform.h"

#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <vector>

namespace rotavist {
namespace {

namespace fs = std::filesystem;
using platform::Severity;
using testing::TempLine;

// Replaces the first occurrence only. A missing text fails the test but returns from this function
// alone, so the caller goes on with an unchanged file.
void edit(const TempLine& line, const fs::path& file, const std::string& from,
          const std::string& to) {
    std::string text = line.read(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    line.write(file, text);
}

// Adds no line end of its own: the text continues the file's last line unless that line is already
// closed, and the caller supplies the ends of the new lines.
void append(const TempLine& line, const fs::path& file, const std::string& more) {
    line.write(file, line.read(file) + more);
}

// Sets one cell of a sheet (A1 addressing) in the sample's plain comma-separated rows.
void setCell(const TempLine& line, const std::string& sheet, int column, int row,
             const std::string& field) {
    // Takes the sheet's name without folder or extension; column and row both count from 1, so
    // column 4 and row 13 mean D13.
    const fs::path file = fs::path("data") / (sheet + ".csv");
    std::istringstream in(line.read(file));
    std::vector<std::string> rows;
    for (std::string text; std::getline(in, text);)
        rows.push_back(text);
    ASSERT_GE(rows.size(), static_cast<std::size_t>(row));
    std::vector<std::string> fields;
    // The extra comma keeps an empty last cell, which getline would otherwise drop: "a,b," gives
    // two fields, but "a,b,," gives a, b and an empty third.
    std::istringstream cells(rows[static_cast<std::size_t>(row - 1)] + ",");
    for (std::string cell; std::getline(cells, cell, ',');)
        fields.push_back(cell);
    // Lengthens a short row with empty cells but never cuts a long one: with 3 fields and column 5
    // the row grows to 5, the fourth staying empty.
    fields.resize(std::max(fields.size(), static_cast<std::size_t>(column)));
    fields[static_cast<std::size_t>(column - 1)] = field;
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i)
        joined += (i ? "," : "") + fields[i];
    rows[static_cast<std::size_t>(row - 1)] = joined;
    std::string text;
    for (const auto& r : rows)
        text += r + "\n";
    line.write(file, text);
}

// Takes a file or a whole folder. A path that does not exist is no error here, so a misspelt one
// shows only later, when the expected fault is not found.
void remove(const TempLine& line, const fs::path& file) {
    fs::remove_all(line.path() / file);
}

// The target is normally a file the sample already has, and without the overwrite option copy_file
// would fail on it.
void copyOver(const TempLine& line, const fs::path& from, const fs::path& to) {
    fs::copy_file(line.path() / from, line.path() / to, fs::copy_options::overwrite_existing);
}

// These paths are relative to the line's directory. They serve both to find the file to break and,
// as strings, as the file name expected in the fault, so their spelling has to match what the
// check reports.
const fs::path kVariables = "variables.json";
const fs::path kKavrin = "drives/c/TalvorVRX/Kavrin.ini";
const fs::path kLayout = "components/Rotavist/Rotavist.ini";

// One row of the table: how to break a fresh copy of the line, and the single fault this has to
// cause. The file is compared whole, the place only by its beginning, so an empty place accepts
// whatever the check gives.
struct BrokenLine {
    const char* name;
    std::function<void(const TempLine&)> breakIt;
    Severity severity;
    std::string file;
    std::string where; // the fault's place begins with it
};

// The place of a line appended to a file of the sample: one past its last line.
std::string appendedLine(const fs::path& file) {
    const std::string text = testing::readFile(fs::path(ROTAVIST_SAMPLE_DIR) / file);
    return "line " + std::to_string(std::count(text.begin(), text.end(), '\n') + 1);
}

// A language code the line has no table for.
std::string codeWithoutTable(const TempLine& line) {
    // Tries aa, ab and so on up to zz and takes the first code without a file, so the rows using
    // it still work when the sample gains a language. The empty result means that all 676 codes
    // are taken.
    for (char first = 'a'; first <= 'z'; ++first)
        for (char second = 'a'; second <= 'z'; ++second) {
            const std::string code{first, second};
            if (!fs::exists(line.path() / "languages" / (code + ".json")))
                return code;
        }
    return "";
}

// Lists the faults one per line for the failure messages, so that a wrong count shows which faults
// were found.
std::string describe(const std::vector<platform::LineFault>& faults) {
    std::string text;
    for (const auto& f : faults)
        text += std::string(platform::severityName(f.severity)) + " " + f.file + " [" + f.where +
                "] " + f.text + "\n";
    return text;
}

// The base for the table below: its rows expect exactly one fault, which can only be put down to
// the break if the unbroken sample has none.
TEST(LineCheck, TheSampleLineHasNoFault) {
    const TempLine line;
    const auto check = platform::checkLine(line.path());
    EXPECT_TRUE(check.faults.empty()) << describe(check.faults);
    // An empty fault list alone would also come from a check that looked at nothing, so some
    // result of its work is asked for too.
    EXPECT_FALSE(check.placedTexts.empty());
    // The check must not leave an error log behind in the directory it examines.
    EXPECT_FALSE(fs::exists(line.path() / "errors.log"));
}

// Each row makes one change that leaves the rest of the line valid, so that a second fault means
// the check reports a consequence as well as the cause.
TEST(LineCheck, EachBrokenLineShowsItsOneFault) {
    const BrokenLine rows[] = {
        // Process variables
        {"resolution missing",
         [](const TempLine& l) { edit(l, kVariables, "\"parameter<.aufloesung>\": 1280,", ""); },
         Severity::Warning, "variables.json", "parameter<.aufloesung>"},
        {"colour scheme of the wrong kind",
         [](const TempLine& l) {
             // The entry stays and the JSON remains valid; only the kind of the value changes,
             // from a boolean to a string.
             edit(l, kVariables, "\"Ch-1.param_client<.hinter_bde>\": false",
                  "\"Ch-1.param_client<.hinter_bde>\": \"grey\"");
         },
         Severity::Warning, "variables.json", "Ch-1.param_client<.hinter_bde>"},
        {"selected shift beyond the keys",
         [](const TempLine& l) {
             edit(l, kVariables, "\"Ch-1.intern<.angewaehlteschicht>\": 1",
                  "\"Ch-1.intern<.angewaehlteschicht>\": 9");
         },
         Severity::Warning, "variables.json", "Ch-1.intern<.angewaehlteschicht>"},
        {"resolution without a screen height",
         [](const TempLine& l) {
             // A number of the right kind can weigh more than a missing one: without the entry the
             // check only warns, but with 1152 it reports an error.
             edit(l, kVariables, "\"parameter<.aufloesung>\": 1280",
                  "\"parameter<.aufloesung>\": 1152");
         },
         Severity::Error, "variables.json", "parameter<.aufloesung>"},
        {"date format missing",
         [](const TempLine& l) {
             // The comma goes with the entry, since a leftover one would make the JSON malformed
             // and cause a different fault.
             edit(l, kVariables, "\"Ch-1.param_client<.formatdatum>\": 1,", "");
         },
         Severity::Warning, "variables.json", "Ch-1.param_client<.formatdatum>"},
        {"variables.json malformed", [](const TempLine& l) { append(l, kVariables, "}"); },
         Severity::Error, "variables.json", ""},
        // Kavrin.ini and the archive folder
        {"machine 2 without a topic",
         [](const TempLine& l) { edit(l, kKavrin, "Topic=VRX2", "Topic="); }, Severity::Error,
         kKavrin.string(), "[M02] Topic"},
        {"no Kavrin.ini", [](const TempLine& l) { remove(l, kKavrin); }, Severity::Error,
         kKavrin.string(), ""},
        {"archive age no number",
         [](const TempLine& l) {
             edit(l, kKavrin, "ArchivMaxAgeInDays=30", "ArchivMaxAgeInDays=thirty");
         },
         Severity::Warning, kKavrin.string(), "[GENERAL] ArchivMaxAgeInDays"},
        {"archive folder missing", [](const TempLine& l) { remove(l, "drives/d/Archiv/VRX"); },
         Severity::Warning, "drives/d/Archiv/VRX", ""},
        {"archive folder on a network path",
         [](const TempLine& l) {
             // Once the C++ escapes are resolved, the file reads ArchivDir=\\server\archive. The
             // fault is placed at the setting in the ini file, whereas a missing folder is
             // reported under the folder's own path.
             edit(l, kKavrin, "ArchivDir=d:\\Archiv\\VRX", "ArchivDir=\\\\server\\archive");
         },
         Severity::Error, kKavrin.string(), "[GENERAL] ArchivDir"},
        {"line.json malformed", [](const TempLine& l) { l.write("line.json", "{"); },
         Severity::Error, "line.json", ""},
        // Pictures at each resolution class
        {"background missing at 800",
         [](const TempLine& l) { remove(l, "components/Rotavist/Rotavist_F_800.bmp"); },
         Severity::Error, "components/Rotavist/Rotavist_F_800.bmp", "background picture"},
        {"archive picture no picture",
         [](const TempLine& l) { l.write("components/Rotavist/RotavistMore_800.gif", "GIF89a"); },
         Severity::Error, "components/Rotavist/RotavistMore_800.gif", "archive key"},
        {"background of another class",
         [](const TempLine& l) {
             // The file exists and is a readable picture, only one made for another class, so this
             // is a warning where a missing background is an error.
             copyOver(l, "components/Rotavist/Rotavist_F_1024.bmp",
                      "components/Rotavist/Rotavist_F_1280.bmp");
         },
         Severity::Warning, "components/Rotavist/Rotavist_F_1280.bmp", "background picture"},
        {"archive picture larger than its key",
         [](const TempLine& l) {
             // Puts the 1280 picture under the 800 name, so the picture can be read but does not
             // suit the key it is meant for.
             copyOver(l, "components/Rotavist/RotavistMore_1280.gif",
                      "components/Rotavist/RotavistMore_800.gif");
         },
         Severity::Warning, "components/Rotavist/RotavistMore_800.gif", "archive key"},
        {"footer picture missing",
         [](const TempLine& l) { remove(l, "components/Standard/F_Print.gif"); }, Severity::Warning,
         "components/Standard/F_Print.gif", "footer key 5"},
        {"footer picture of a larger class",
         [](const TempLine& l) {
             copyOver(l, "components/Standard/F_Exit_1280.gif",
                      "components/Standard/F_Exit_800.gif");
         },
         Severity::Warning, "components/Standard/F_Exit_800.gif", "footer key 11"},
        // The layout file
        {"layout file missing", [](const TempLine& l) { remove(l, kLayout); }, Severity::Warning,
         kLayout.string(), ""},
        {"footer flag neither TRUE nor FALSE",
         [](const TempLine& l) { edit(l, kLayout, "F2=true", "F2=yes"); }, Severity::Warning,
         kLayout.string(), "[Machine1] F2"},
        {"footer picture entry missing",
         [](const TempLine& l) { edit(l, kLayout, "F3=Standard\\F_Shift.gif\r\n", ""); },
         Severity::Error, kLayout.string(), "[Footer] F3"},
        {"header the reader does not take",
         [](const TempLine& l) { append(l, kLayout, "[Notes] \r\n"); }, Severity::Warning,
         kLayout.string(), appendedLine(kLayout)},
        {"repeated section",
         [](const TempLine& l) { append(l, kLayout, "[footer]\r\nF1=x.gif\r\n"); },
         Severity::Warning, kLayout.string(), appendedLine(kLayout)},
        {"blank before the equals sign",
         [](const TempLine& l) { edit(l, kLayout, "F1=False\r\nF2=TRUE", "F1 =False\r\nF2=TRUE"); },
         Severity::Warning, kLayout.string(), "line "},
        {"footer key the control does not read",
         [](const TempLine& l) { edit(l, kLayout, "F2=true\r\n", "F2=true\r\nF12=TRUE\r\n"); },
         Severity::Warning, kLayout.string(), "line "},
        {"layout line without an equals sign",
         [](const TempLine& l) { edit(l, kLayout, "F2=true\r\n", "F2=true\r\nF3 TRUE\r\n"); },
         Severity::Warning, kLayout.string(), "line "},
        {"line ends in LF alone",
         [](const TempLine& l) {
             // Removes only the carriage return of each pair. Every pass leaves one pair fewer, so
             // the search from the start comes to an end. Although all lines are affected, a
             // single fault is expected for the whole file.
             std::string text = l.read(kLayout);
             for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n"))
                 text.erase(at, 1);
             l.write(kLayout, text);
         },
         Severity::Warning, kLayout.string(), ""},
        {"more lines than the reader holds",
         [](const TempLine& l) {
             // The added lines are bare semicolons ending in CR and LF like the others, so that
             // only their number is at fault and not their content or line ends.
             std::string more;
             for (int i = 0; i < 5000; ++i)
                 more += ";\r\n";
             append(l, kLayout, more);
         },
         Severity::Warning, kLayout.string(), ""},
        // Language tables
        {"language table malformed", [](const TempLine& l) { l.write("languages/de.json", "{"); },
         Severity::Warning, "languages/de.json", ""},
        {"text missing",
         [](const TempLine& l) {
             // The match begins with the comma before the entry, so the table stays valid JSON
             // even if this is its last entry.
             edit(l, "languages/en.json", ",\n    \"VRX_Speed.21\": \"Average speed (pieces/min)\"",
                  "");
         },
         Severity::Error, "languages/en.json", "VRX_Speed.21"},
        {"host text missing from one table",
         [](const TempLine& l) {
             // Here the comma after the entry goes with it. A text of the host missing from one
             // table is only a warning, unlike the missing VRX_Speed text above.
             edit(l, "languages/de.json", "\n    \"Rotavist.Status.Stale\": \"Daten %1 min alt\",",
                  "");
         },
         Severity::Warning, "languages/de.json", "Rotavist.Status.Stale"},
        {"default language without a table",
         [](const TempLine& l) {
             // The code is looked up in the copy being broken. If aa is free, the file becomes
             // {"language": "aa"}.
             l.write("line.json", R"({"language": ")" + codeWithoutTable(l) + R"("})");
         },
         Severity::Warning, "line.json", "language"},
        {"no readable language table",
         [](const TempLine& l) {
             // Empties the folder but leaves it in place, and the one fault expected names the
             // folder instead of each table that is gone.
             for (const auto& table : fs::directory_iterator(l.path() / "languages"))
                 fs::remove(table.path());
         },
         Severity::Error, "languages", ""},
        // Current sheets
        {"sheet missing", [](const TempLine& l) { remove(l, "data/VRX1_3d.csv"); }, Severity::Error,
         "data/VRX1_3d.csv", ""},
        {"first caption empty", [](const TempLine& l) { setCell(l, "VRX1_2d", 4, 13, ""); },
         Severity::Error, "data/VRX1_2d.csv", "D13"},
        {"shift date no date",
         [](const TempLine& l) { setCell(l, "VRX1_4d", 2, 7, "\"yesterday\""); }, Severity::Error,
         "data/VRX1_4d.csv", "B7"},
        {"shift start empty", [](const TempLine& l) { setCell(l, "VRX2_5d", 2, 8, ""); },
         Severity::Error, "data/VRX2_5d.csv", "B8"},
        {"duration no number", [](const TempLine& l) { setCell(l, "VRX2_1d", 5, 15, "abc"); },
         Severity::Error, "data/VRX2_1d.csv", "E15"},
        {"summary no number", [](const TempLine& l) { setCell(l, "VRX1_2d", 5, 22, "1x8.3"); },
         Severity::Error, "data/VRX1_2d.csv", "E22"},
        {"sheet of random bytes",
         [](const TempLine& l) {
             std::string bytes(4096, '\0');
             // The fixed seed gives the same bytes on every run, so a failure can be repeated.
             std::uint32_t state = 2027;
             for (char& byte : bytes) {
                 // The unsigned arithmetic wraps at 32 bits by design: the first step gives
                 // 4387896398, which wraps to 92929102.
                 state = state * 1664525u + 1013904223u;
                 // Takes the top 8 bits, because the low bits of such a generator repeat after a
                 // short period. The first state, 92929102, gives the byte 5.
                 byte = static_cast<char>(state >> 24);
             }
             l.write("data/VRX1_5d.csv", bytes);
         },
         Severity::Error, "data/VRX1_5d.csv", ""},
        {"duration below 0", [](const TempLine& l) { setCell(l, "VRX3_2d", 5, 14, "-0.01"); },
         Severity::Warning, "data/VRX3_2d.csv", "E14"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new copy for each row keeps the breaks from adding up.
        const TempLine line;
        row.breakIt(line);
        const auto faults = platform::checkLine(line.path()).faults;
        // Has to stop here, since faults[0] does not exist in an empty list. The rows after a
        // failing one are therefore not run.
        ASSERT_EQ(faults.size(), 1u) << describe(faults);
        EXPECT_EQ(faults[0].severity, row.severity) << describe(faults);
        EXPECT_EQ(faults[0].file, row.file) << describe(faults);
        // The prefix "line " accepts any line number, and an empty one any place, so those rows
        // check only the file and the severity.
        EXPECT_TRUE(faults[0].where.starts_with(row.where)) << describe(faults);
        EXPECT_FALSE(faults[0].text.empty());
    }
}

// A missing path and a plain file both throw instead of giving a list of faults; an existing
// directory, even an empty one, is checked as the next test shows.
TEST(LineCheck, ADirectoryThatIsNoLineIsRefused) {
    const testing::TemporaryDirectory empty;
    EXPECT_THROW(platform::checkLine(empty.path() / "nowhere"), platform::LineError);
    testing::writeFile(empty.path() / "file", "");
    EXPECT_THROW(platform::checkLine(empty.path() / "file"), platform::LineError);
}

TEST(LineCheck, AnEmptyDirectoryIsALineWithNothingInIt) {
    const testing::TemporaryDirectory empty;
    const auto faults = platform::checkLine(empty.path()).faults;
    // Compares the place exactly, unlike the table above: an empty place here matches only a fault
    // that names none. Other faults in the list are ignored, as an empty directory may have many.
    const auto has = [&](Severity severity, const std::string& file, const std::string& where) {
        return std::any_of(faults.begin(), faults.end(), [&](const platform::LineFault& f) {
            return f.severity == severity && f.file == file && f.where == where;
        });
    };
    EXPECT_TRUE(has(Severity::Warning, "variables.json", "Ch-1.intern<.aktuelle_maschine>"));
    EXPECT_TRUE(has(Severity::Error, "drives/c/TalvorVRX/Kavrin.ini", ""));
    EXPECT_TRUE(has(Severity::Error, "languages", ""));
    EXPECT_TRUE(has(Severity::Warning, "components/Rotavist/Rotavist.ini", ""));
}

} // namespace
} // namespace rotavist
