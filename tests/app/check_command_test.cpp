// `rotavist check` end to end: its exit status, its grouping and its JSON, on copies of the
// sample line.
#include "support/command_run.h"
#include "support/temp_line.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rotavist {
namespace {

using testing::runRotavist;
using testing::TempLine;

// Breaks a copy of the sample line in one or two known places and compares what the check finds
// with what was broken. Each test owns its TempLine, changes it through edit() and only then runs
// the command. The three outcomes are covered in turn: 0 for a clean line, 1 for warnings alone
// and 2 as soon as there is an error or no line at all.
std::string lineOption(const TempLine& line) {
    return "--line '" + line.path().string() + "'";
}

// Replaces the first occurrence only. `from` must be in the file: otherwise find gives npos and
// replace throws std::out_of_range, which fails the test instead of checking an unchanged line.
void edit(const TempLine& line, const std::string& file, const std::string& from,
          const std::string& to) {
    std::string text = line.read(file);
    text.replace(text.find(from), from.size(), to);
    line.write(file, text);
}

TEST(CheckCommand, TheSampleLinePassesWithStatus0) {
    const TempLine line;
    const auto run = runRotavist("check " + lineOption(line));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("No problems found"), std::string::npos) << run.out;
    const auto json = runRotavist("check --json " + lineOption(line));
    EXPECT_EQ(json.status, 0);
    // Without faults the JSON is still an array, an empty one, so a reader needs no special case.
    EXPECT_EQ(nlohmann::json::parse(json.out), nlohmann::json::array());
}

TEST(CheckCommand, WarningsOnlyGiveStatus1) {
    const TempLine line;
    // The entry goes together with its comma, which keeps the file valid JSON; a syntax error
    // would be a different fault.
    edit(line, "variables.json", "\"Ch-1.param_client<.formatdatum>\": 1,", "");
    const auto run = runRotavist("check --json " + lineOption(line));
    EXPECT_EQ(run.status, 1) << run.out;
    const auto faults = nlohmann::json::parse(run.out);
    ASSERT_TRUE(faults.is_array());
    const nlohmann::json expected{{"severity", "warning"},
                                  {"file", "variables.json"},
                                  {"where", "Ch-1.param_client<.formatdatum>"},
                                  {"text", "missing; dates show as MM-DD-YYYY"}};
    // Compares whole objects, so all four fields must match, while other warnings may stand beside
    // this one.
    EXPECT_NE(std::find(faults.begin(), faults.end(), expected), faults.end()) << run.out;
}

TEST(CheckCommand, AnErrorGivesStatus2AndIsListedApartFromTheWarningsByFile) {
    const TempLine line;
    edit(line, "variables.json", "\"Ch-1.param_client<.formatdatum>\": 1,", "");
    // The key stays but its value is empty, and the check counts that as missing.
    edit(line, "drives/c/TalvorVRX/Kavrin.ini", "Topic=VRX2", "Topic=");
    const auto run = runRotavist("check " + lineOption(line));
    EXPECT_EQ(run.status, 2) << run.out;
    const auto errors = run.out.find("Errors");
    // The leading line break and the indentation are part of the pattern: a file name on its own
    // line, its faults indented below it.
    const auto kavrin = run.out.find("\n  drives/c/TalvorVRX/Kavrin.ini\n    [M02] Topic: missing");
    const auto warnings = run.out.find("Warnings");
    const auto variables =
        run.out.find("\n  variables.json\n    Ch-1.param_client<.formatdatum>: missing");
    ASSERT_NE(errors, std::string::npos) << run.out;
    EXPECT_LT(errors, kavrin) << run.out;
    EXPECT_LT(kavrin, warnings) << run.out;
    EXPECT_LT(warnings, variables) << run.out;
    EXPECT_NE(run.out.find("1 error(s), "), std::string::npos) << run.out;
}

TEST(CheckCommand, ADirectoryThatIsNoLineIsBadInput) {
    const testing::TemporaryDirectory empty;
    const auto run = runRotavist("check --line '" + (empty.path() / "none").string() + "'");
    EXPECT_EQ(run.status, 2);
    // Standard output stays empty, so a script reading it does not mistake the complaint for
    // findings.
    EXPECT_TRUE(run.out.empty()) << run.out;
}

} // namespace
} // namespace rotavist
