// Bad line files and options end to end: the command says what is wrong, ends with status 2
// and neither hangs nor reads outside the line.
#include "support/command_run.h"
#include "support/temp_line.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace rotavist {
namespace {

using testing::CommandRun;
using testing::Errors;

// Merged puts the error text into run.out, where the refusals are searched for; kept apart,
// run.out is plain JSON that can be parsed.
CommandRun rotavist(const std::string& arguments, bool withErrors = false) {
    return testing::runRotavist(arguments, withErrors ? Errors::Merged : Errors::Apart);
}

class BadInputCommand : public ::testing::Test {
protected:
    // The text in more is pasted into a shell command as it is, so an action with special
    // characters brings its own quotes.
    CommandRun show(const std::string& more = "") {
        return rotavist("show --line '" + line.path().string() + "' " + more, true);
    }
    // A refusal is status 2 together with a part of the message; the whole output is printed on
    // failure.
    static void expectRefused(const CommandRun& run, const std::string& says) {
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(says), std::string::npos) << run.out;
    }
    testing::TempLine line;
};

TEST_F(BadInputCommand, LineFilesThatAreNoRegularFilesAreRefused) {
    struct Row {
        const char* file;
        bool fifo; // else a directory
    };
    // Both settings files are tried as a pipe and as a directory, neither of which can be read as
    // settings.
    for (const Row row : {Row{"line.json", true}, Row{"line.json", false},
                          Row{"variables.json", true}, Row{"variables.json", false}}) {
        SCOPED_TRACE(std::string(row.file) + (row.fifo ? " FIFO" : " directory"));
        const auto file = line.path() / row.file;
        // The real file is put aside and moved back after each round, so the next round has a
        // single thing wrong with its line.
        const auto kept = line.path() / "kept.json";
        if (std::filesystem::exists(file))
            std::filesystem::rename(file, kept);
        // A plain open for reading would wait for a writer that never comes.
        if (row.fifo)
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(file);
        expectRefused(show(), "'" + file.string() + "' is not a regular file");
        // remove() takes the pipe as well as the directory, which is still empty.
        std::filesystem::remove(file);
        if (std::filesystem::exists(kept))
            std::filesystem::rename(kept, file);
    }
}

TEST_F(BadInputCommand, ASizeTheControlCannotTakeIsRefused) {
    // 1e308 is still a finite double, so it passes as a number and is refused for its size. "inf"
    // fails earlier, at the form of the option, and so gets the message with resize:W,H.
    expectRefused(show("--do resize:1e308,1e308"), "the control cannot be 1E+308 x 1E+308 twips");
    expectRefused(show("--do resize:inf,100"), "resize:W,H");
    // An ordinary size works on the same line, so the refusals above come from the numbers.
    EXPECT_EQ(show("--do resize:12000,6000").status, 0);
}

TEST_F(BadInputCommand, AVariableNamedTwiceIsRefusedWithItsName) {
    // By default the JSON library keeps one value of a repeated key without a word, so the
    // repetition has to be looked for separately.
    line.write("variables.json", R"({"aktuelle_maschine": 1, "aktuelle_maschine": 2})");
    expectRefused(show(), "names the variable 'aktuelle_maschine' twice");
    // These keys differ as text but name one variable: the second has the prefix written out and
    // other capitals. The message gives both spellings.
    line.write("variables.json",
               R"({"aktuelle_maschine": 1, "Ch-1.intern<.Aktuelle_Maschine>": 2})");
    expectRefused(show(), "names the variable 'aktuelle_maschine' twice (also as "
                          "'Ch-1.intern<.Aktuelle_Maschine>')");
}

TEST_F(BadInputCommand, APictureBehindALinkLeavingTheComponentsFolderIsNotLoaded) {
    testing::TemporaryDirectory outside("rotavist-outside-");
    // The outside picture is a copy of one that belongs to the line, so its place is the reason it
    // isn't loaded, not its content.
    std::filesystem::copy_file(line.path() / "components/Rotavist/RotavistMore_1280.gif",
                               outside.path() / "x.gif");
    std::filesystem::create_directory_symlink(outside.path(),
                                              line.path() / "components/Standard/out");
    // F1 leads through the link "out", F2 through the link "in"; apart from that the two entries
    // are alike.
    line.write("components/Rotavist/Rotavist.ini",
               "[Footer]\r\nF1=Standard\\out\\x.gif\r\nF2=Standard\\in\\x.gif\r\n"
               "[Machine1]\r\nF1=TRUE\r\nF2=TRUE\r\n");
    // A link that stays inside is followed.
    std::filesystem::create_directory_symlink("../Rotavist",
                                              line.path() / "components/Standard/in");
    // The link "in" leads to this folder, so the rename gives F2 a picture to find.
    std::filesystem::rename(line.path() / "components/Rotavist/RotavistMore_1280.gif",
                            line.path() / "components/Rotavist/x.gif");

    const auto run = rotavist("show --json --line '" + line.path().string() + "'");
    // A picture that isn't loaded doesn't fail the command; it shows in the "loaded" entry of its
    // key.
    ASSERT_EQ(run.status, 0);
    const auto keys = nlohmann::json::parse(run.out)["objects"]["Fußzeile"]["keys"];
    EXPECT_EQ(keys[0]["loaded"], false);
    EXPECT_EQ(keys[1]["loaded"], true);
}

TEST_F(BadInputCommand, AnUnreadableSheetIsNamedWithItsReason) {
    std::filesystem::remove(line.sheet("VRX1_1d"));
    const auto run = rotavist("show --json --line '" + line.path().string() + "'");
    ASSERT_EQ(run.status, 0);
    const auto view = nlohmann::json::parse(run.out);
    // The path in the text is relative to the line, so it can be compared without the name of the
    // temporary directory.
    EXPECT_EQ(view["diagnostics"],
              nlohmann::json::parse(
                  R"([{"source": "VRX1_1d", "text": "Sheet \"data/VRX1_1d.csv\" not found"}])"));
    // A missing sheet goes to the diagnostics and adds no error report.
    EXPECT_TRUE(view["reports"].empty());
    const auto summary = show();
    EXPECT_NE(summary.out.find("Sheets that cannot be read:\n  VRX1_1d: Sheet \"data/VRX1_1d.csv\" "
                               "not found\n"),
              std::string::npos)
        << summary.out;
}

TEST_F(BadInputCommand, ASelectionTextThatIsNoUtf8IsRefusedBeforeTheControlRuns) {
    // The bytes FF and FE occur nowhere in UTF-8, C3 lacks its second byte and E9 its two
    // following ones, so each text is broken in another way.
    for (const char* action : {"pick:\xff\xfe", "pick:21\xc3", "language:d\xe9"}) {
        SCOPED_TRACE(action);
        const auto run = show(std::string("--json --do '") + action + "'");
        expectRefused(run, "is no UTF-8");
        // With --json an output would begin with a brace; none means the refusal came before
        // anything was shown.
        EXPECT_EQ(run.out.find('{'), std::string::npos) << "nothing shown:\n" << run.out;
        // The message doesn't repeat the raw byte, which would make the output itself invalid.
        EXPECT_EQ(run.out.find("\xff"), std::string::npos);
    }
}

TEST(SampleLine, CommandsWithoutALineLeaveTheBundledSampleAsItIs) {
    const std::filesystem::path log = std::filesystem::path(ROTAVIST_SAMPLE_DIR) / "errors.log";
    // With an error code a missing log gives a fixed value instead of an exception, so the test
    // works whether or not the log exists beforehand.
    std::error_code none;
    const auto sizeBefore = std::filesystem::file_size(log, none);
    // A machine number that is no number brings an error report, which goes to the line's log.
    const std::string set = " --set 'Ch-1.intern<.aktuelle_maschine>=\"x\"'";
    const auto run = rotavist("show --json" + set);
    ASSERT_EQ(run.status, 0);
    // A report must have come up, otherwise an unchanged log would prove nothing.
    EXPECT_FALSE(nlohmann::json::parse(run.out)["reports"].empty());
    testing::TemporaryDirectory out;
    // The snapshot command isn't in every build; its help tells whether it can be tried.
    if (rotavist("snapshot --help").status == 0) {
        const auto png = out.path() / "x.png";
        EXPECT_EQ(rotavist("snapshot --out '" + png.string() + "'" + set).status, 0);
    }
    std::error_code after;
    EXPECT_EQ(std::filesystem::file_size(log, after), sizeBefore);
    // The size alone can't tell a log that appeared from one that was missing, so the presence
    // before and after is compared too.
    EXPECT_EQ(bool(after), bool(none)) << "a run wrote " << log;
}

} // namespace
} // namespace rotavist
