// What the rotavist command says when it is used wrongly or asked for help, word for word
// where the operator acts on the words.
#include "support/command_run.h"
#include "support/sample_shift.h"
#include "support/temp_line.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace rotavist {
namespace {

using testing::Errors;
using testing::runRotavist;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CommandMessages : public ::testing::Test {
protected:
    // Begins with a space, so it can be put directly behind a command and its options.
    std::string at() const { return " --line '" + line.path().string() + "'"; }
    testing::TempLine line;
};

TEST_F(CommandMessages, UnknownCommandIsNamedWithTheCommandsThereAre) {
    const auto run = runRotavist("bogus --line x", Errors::Merged);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(has(run.out, "'bogus' is not a rotavist command")) << run.out;
    // The line start, the indent and the space behind the name make this match an entry of the
    // list and not the word somewhere in a sentence.
    for (const char* command : {"show", "snapshot", "demo", "simulate", "ini-string", "ini-int"})
        EXPECT_TRUE(has(run.out, std::string("\n  ") + command + " ")) << command;
}

TEST_F(CommandMessages, BareWordForAProcessVariableHintsAtQuotingIt) {
    const auto run =
        runRotavist("show --set 'tr1<.dateforarchive>=notjson'" + at(), Errors::Merged);
    EXPECT_EQ(run.status, 2);
    // The shell takes off the outer quotes, so the program sees a bare notjson. The hint repeats
    // the operator's own variable and value in a form that can be typed as it stands.
    EXPECT_TRUE(has(run.out, "a text is written in double quotes: --set "
                             "'tr1<.dateforarchive>=\"notjson\"'"))
        << run.out;
    // A malformed array is no text: no hint.
    EXPECT_FALSE(has(runRotavist("show --set 'x=[1'" + at(), Errors::Merged).out, "double quotes"));
}

TEST_F(CommandMessages, UnknownLanguageListsTheLinesLanguages) {
    const auto run = runRotavist("show --do language:xx" + at(), Errors::Merged);
    EXPECT_EQ(run.status, 2);
    // The message names the action, the language asked for and those to choose from, which belong
    // to the line and not to the program.
    EXPECT_TRUE(has(run.out, "rotavist show: action 'language:xx': Unknown language 'xx'; the "
                             "line has ar, de, en"))
        << run.out;
}

TEST_F(CommandMessages, EveryCommandsMessageNamesTheCommand) {
    struct Row {
        const char* command;
        const char* says;
    };
    // Faults of different kinds: a missing option, a bad value and an unknown option. The last is
    // worded by the option parser, and still the name of the command stands in front.
    const Row rows[] = {
        {"snapshot", "rotavist snapshot: --out is required"},
        {"report --shift 1", "rotavist report: --out is required"},
        {"export --shift 1 --format odt", "rotavist export: --format 'odt'"},
        {"show --bogus", "rotavist show: The following argument was not expected: --bogus"},
    };
    for (const Row& row : rows) {
        const auto run = runRotavist(std::string(row.command) + at(), Errors::Merged);
        if (run.status != 2 && has(run.out, "not a rotavist command"))
            continue; // a window command without the Qt host
        EXPECT_EQ(run.status, 2) << row.command;
        EXPECT_TRUE(has(run.out, row.says)) << row.command << ":\n" << run.out;
    }
}

TEST_F(CommandMessages, MalformedSettingsNameTheirLineAndColumn) {
    for (const char* file : {"line.json", "variables.json"}) {
        SCOPED_TRACE(file);
        // Each round has a line of its own, so just one of the two files is broken at a time.
        testing::TempLine broken;
        // The value lacks its quotes. In the second row two spaces, the ten characters of
        // "language" with its quotes, the colon and a space come first, so the d stands in column
        // 15.
        broken.write(file, "{\n  \"language\": de\n}\n");
        const auto run =
            runRotavist("show --line '" + broken.path().string() + "'", Errors::Merged);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(has(run.out, "rotavist show: ")) << run.out;
        EXPECT_TRUE(has(run.out, "malformed JSON at line 2, column 15: syntax error")) << run.out;
        // The JSON library puts its exception name and the last text read into its messages;
        // neither may reach the operator.
        EXPECT_FALSE(has(run.out, "json.exception")) << run.out;
        EXPECT_FALSE(has(run.out, "last read")) << run.out;
    }
}

TEST_F(CommandMessages, IntervalHelpShowsItsDefault) {
    for (const char* command : {"simulate", "demo"}) {
        const auto run = runRotavist(std::string(command) + " --help");
        // Only demo may be missing from a build. If the help of simulate fails, the check below
        // fails with it.
        if (std::string(command) == "demo" && run.status != 0)
            continue; // built without the Qt host
        EXPECT_TRUE(has(run.out, "=3000")) << command << ":\n" << run.out;
    }
}

// The commands the program itself lists under "Subcommands:" in its --help.
std::vector<std::string> listedCommands() {
    // Taking the names from the program's own help means that a new command is tested without a
    // change here. Reading starts at the heading and stops at the first row that isn't indented by
    // two spaces.
    const auto help = runRotavist("--help").out;
    std::vector<std::string> commands;
    // The 1 steps over the line feed that begins the search text, so the heading is the first line
    // read.
    std::istringstream lines(help.substr(help.find("\nSubcommands:\n") + 1));
    std::string line;
    std::getline(lines, line); // the heading
    // For "  show   ..." the search from position 2 finds the space at 6, and 6 - 2 gives the four
    // letters of "show".
    while (std::getline(lines, line) && line.starts_with("  "))
        commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    return commands;
}

TEST_F(CommandMessages, EveryHelpHasExamples) {
    const auto commands = listedCommands();
    // With an empty list the loop below would check nothing and pass.
    EXPECT_GE(commands.size(), 9u) << runRotavist("--help").out;
    for (const auto& command : commands) {
        const auto run = runRotavist(command + " --help");
        EXPECT_EQ(run.status, 0) << command;
        // The first example has to use the command itself, directly below the heading.
        EXPECT_TRUE(has(run.out, "Examples:\n  rotavist " + command)) << command << ":\n"
                                                                      << run.out;
    }
}

TEST_F(CommandMessages, RunTakesItsLineFromTheOptionOrTheEnvironmentNeverTheSample) {
    if (runRotavist("run --help").status != 0)
        GTEST_SKIP() << "built without the Qt host";
    EXPECT_TRUE(has(runRotavist("run --help").out, "ROTAVIST_LINE"));
    // A command that wrongly started would keep running; timeout ends it after 120 seconds with a
    // status other than 2, so the test fails and doesn't hang.
    const std::string command = std::string("timeout 120 '") + ROTAVIST_BINARY + "' run";
    // Removes a variable the test's own environment may hold, so that neither source names a line.
    const auto none = testing::runShell("env -u ROTAVIST_LINE " + command, Errors::Merged);
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(has(none.out, "--line is required")) << none.out;
    // The offscreen platform lets Qt start without a display. The message must name the path,
    // which shows that it was taken from the environment.
    const auto missing = testing::runShell(
        "env ROTAVIST_LINE=/nonexistent/line QT_QPA_PLATFORM=offscreen " + command, Errors::Merged);
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(has(missing.out, "'/nonexistent/line' does not exist")) << missing.out;
}

TEST_F(CommandMessages, SnapshotWritesTheFormatOfItsExtensionOrRefusesIt) {
    if (runRotavist("snapshot --help").status != 0)
        GTEST_SKIP() << "built without the Qt host";
    const auto jpeg = line.path() / "frame.jpg";
    ASSERT_EQ(runRotavist("snapshot --out '" + jpeg.string() + "'" + at()).status, 0);
    std::ifstream in(jpeg, std::ios::binary);
    std::string magic(3, '\0');
    in.read(magic.data(), 3);
    // A JPEG begins with these three bytes, so the content is checked and not just the name of the
    // file.
    EXPECT_EQ(magic, "\xFF\xD8\xFF") << "a JPEG file";

    const auto unknown = line.path() / "frame.xyz";
    const auto run =
        runRotavist("snapshot --out '" + unknown.string() + "'" + at(), Errors::Merged);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(has(run.out, "has an extension no image writer knows; the formats are "))
        << run.out;
    EXPECT_TRUE(has(run.out, "png")) << run.out;
    // The refusal leaves no empty or half written file behind.
    EXPECT_FALSE(std::filesystem::exists(unknown));
}

TEST_F(CommandMessages, ShowPrintsTheMessageTextsAndBarsAsShares) {
    // Taking away a picture the line uses brings up the message that is looked for below.
    std::filesystem::remove(line.path() / "components/Rotavist/Rotavist_F_1280.bmp");
    const auto run = runRotavist("show" + at());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(has(run.out, "Message: Picture '" + line.path().string() +
                                 "/components/Rotavist/Rotavist_F_1280.bmp' can not be loaded !"))
        << run.out;
    // The first row with time of shift 1: its duration, its bar in twips and as a share.
    const testing::SampleShift shift(line.path(), "VRX1", 1);
    // Matches the duration, two spaces, whole twips and the share with one decimal, for example
    // "01:00:00  1200 (50.0 %)".
    const std::regex bar(shift.duration(shift.firstRowWithTime()) + R"(  \d+ \(\d+\.\d %\))");
    EXPECT_TRUE(std::regex_search(run.out, bar)) << run.out;
}

TEST_F(CommandMessages, ErrorNumbersAreIntegersInTheJsonAndHexInTheLog) {
    auto variables = nlohmann::json::parse(line.read("variables.json"));
    // Without this variable the run brings up exactly one error report, the one examined below.
    variables.erase("Ch-1.param_client<.formatdatum>");
    line.write("variables.json", variables.dump());
    const testing::TemporaryDirectory elsewhere;
    // The log lies outside the line, so a file that appears in the line's folder can't be this
    // one.
    const auto log = elsewhere.path() / "show.log";
    const auto run = runRotavist("show --json --log '" + log.string() + "'" + at());
    ASSERT_EQ(run.status, 0);
    const auto view = nlohmann::json::parse(run.out);
    ASSERT_EQ(view["reports"].size(), 1u);
    EXPECT_TRUE(view["reports"][0]["number"].is_number_integer());
    // The number is the signed reading of the 32 bits 0x80040301: 2147746561 - 4294967296 =
    // -2147220735. The log shows both forms side by side.
    EXPECT_EQ(view["reports"][0]["number"], -2147220735);
    // Parsed numbers compare equal with or without a fraction, so the written text is checked as
    // well.
    EXPECT_TRUE(has(run.out, "\"number\": -2147220735,")) << "no fraction";
    EXPECT_TRUE(has(testing::readFile(log), "\t-2147220735\t0x80040301\tVariable "))
        << testing::readFile(log);
    EXPECT_FALSE(std::filesystem::exists(line.path() / "errors.log")) << "show only looks";
}

TEST_F(CommandMessages, MissingLineIsNamedAlikeByEveryCommand) {
    // The whole output is compared, line end included, so nothing may be printed before or after
    // this message.
    const std::string expected =
        "line directory '/nonexistent' does not exist or is not a directory\n";
    EXPECT_EQ(runRotavist("show --line /nonexistent", Errors::Merged).out,
              "rotavist show: " + expected);
    EXPECT_EQ(runRotavist("simulate --line /nonexistent", Errors::Merged).out,
              "rotavist simulate: " + expected);
}

} // namespace
} // namespace rotavist
