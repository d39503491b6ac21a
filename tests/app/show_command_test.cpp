// The rotavist command end to end, on private copies of the sample line.
#include "support/command_run.h"
#include "support/sample_shift.h"
#include "support/temp_line.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace rotavist {
namespace {

using testing::runRotavist;

// GoogleTest builds a new fixture for every test, so each has its own TempLine and may delete or
// change files in it without touching the next test.
class ShowCommand : public ::testing::Test {
protected:
    nlohmann::json showJson(const std::string& more) {
        const auto run = runRotavist("show --json --line '" + line.path().string() + "' " + more);
        // EXPECT and not ASSERT, since ASSERT can only return from a void function. If the command
        // printed no valid JSON, parse throws and the test fails there.
        EXPECT_EQ(run.status, 0);
        return nlohmann::json::parse(run.out);
    }
    testing::TempLine line;
};

TEST_F(ShowCommand, ShowsTheShiftSetByAProcessVariable) {
    // The single quotes are for the shell, which would otherwise take < and > in the variable's
    // name as redirections.
    const auto view = showJson("--set 'Ch-1.intern<.angewaehlteschicht>=3'");
    const auto& objects = view["objects"];
    EXPECT_EQ(objects["SchichtTaste(3)"]["pressed"], true);
    // Total and duration are asked of SampleShift on the same folder, so they are not written here
    // as literals, unlike the date below.
    const testing::SampleShift shift(line.path(), "VRX1", 3);
    EXPECT_EQ(objects["DrehGesammt"]["caption"], shift.total());
    const int row = shift.firstRowWithTime();
    EXPECT_EQ(objects["Zeit(" + std::to_string(row) + ")"]["caption"], shift.duration(row));
    EXPECT_EQ(objects["DatumAnzeige"]["caption"], "21.12.2026");
    EXPECT_EQ(view["messages"].size(), 0u);
    EXPECT_EQ(view["reports"].size(), 0u);
    // The first write of the run is the control's own name, so index 0 also checks the order.
    EXPECT_EQ(view["written"][0]["name"], "Ch-1.intern<.ocxname>");
    EXPECT_EQ(view["written"][0]["value"], "Rotavist");
}

TEST_F(ShowCommand, LaysOutEachResolutionClass) {
    struct Row {
        int resolution;
        // Sizes are in twips, 15 to a pixel: 800 pixels give 12000 in width, 1024 give 15360 and
        // 1280 give 19200. The heights stand for 600, 768 and 1024 pixels in the same way.
        double width, height, barLeft, fullBar;
    };
    // Shift 1 of machine 1 has one row that is longest; its share decides the bar, so compare
    // the bar's left edge and the control's size.
    for (const Row row : {Row{800, 12000, 9000, 5115, 6765}, Row{1024, 15360, 11520, 6584, 8592},
                          Row{1280, 19200, 15360, 8230, 10740}}) {
        SCOPED_TRACE(row.resolution);
        const auto view =
            showJson("--set 'parameter<.aufloesung>=" + std::to_string(row.resolution) + "'");
        EXPECT_EQ(view["control"]["width"], row.width);
        EXPECT_EQ(view["control"]["height"], row.height);
        EXPECT_EQ(view["objects"]["DrehBalken(1)"]["left"], row.barLeft);
        // The picture's path is relative to the line's folder and carries the resolution in its
        // name.
        EXPECT_EQ(view["control"]["picture"],
                  "components/Rotavist/Rotavist_F_" + std::to_string(row.resolution) + ".bmp");
    }
}

TEST_F(ShowCommand, RunsOperatorActionsInOrder) {
    // The view shows the state after the last action. The selection is hidden again, the date
    // follows the pick (21122602 begins with 21, 12 and 26) and the caption is German.
    const auto view = showJson("--do press:8 --do pick:21122602 --do language:de");
    EXPECT_EQ(view["objects"]["VRXShiftSelect"]["visible"], false);
    EXPECT_EQ(view["objects"]["DatumAnzeige"]["caption"], "21.12.2026");
    EXPECT_EQ(view["objects"]["Über(1)"]["caption"], "Geschwindigkeitsklasse (Stück/min)");
    const auto& written = view["written"];
    // The picked value must be the last write, so the language change after it may not write a
    // variable of its own.
    EXPECT_EQ(written[written.size() - 1]["value"], "21122602");
}

TEST_F(ShowCommand, AMissingBackgroundBringsItsMessage) {
    // With no --set the sample runs at 1280, so this is the one background the command will look
    // for.
    std::filesystem::remove(line.path() / "components/Rotavist/Rotavist_F_1280.bmp");
    const auto view = showJson("");
    // ASSERT, because the next line reads element 0, which must exist.
    ASSERT_EQ(view["messages"].size(), 1u);
    EXPECT_EQ(view["messages"][0], "Picture '" + line.path().string() +
                                       "/components/Rotavist/Rotavist_F_1280.bmp' can not be "
                                       "loaded !");
    // The failed picture is given as null, not as the path that could not be loaded.
    EXPECT_TRUE(view["control"]["picture"].is_null());
}

TEST_F(ShowCommand, PrintsASummaryTable) {
    const auto run = runRotavist("show --line '" + line.path().string() + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Resolution 1280, shift key 1, machine M1"), std::string::npos);
    // Without --set the table is that of shift 1, so its total must appear in the text.
    EXPECT_NE(run.out.find(testing::SampleShift(line.path(), "VRX1", 1).total()), std::string::npos)
        << run.out;
}

// The columns line up by characters, whatever bytes a language's letters take, and a caption
// longer than its column keeps a space before the next.
TEST_F(ShowCommand, PadsItsColumnsByCharacters) {
    // English needs one byte a letter, while German umlauts and Arabic letters take two in UTF-8.
    // Padding by bytes would shift the columns in the last two.
    for (const char* language : {"en", "de", "ar"}) {
        SCOPED_TRACE(language);
        const auto run =
            runRotavist("show --line '" + line.path().string() + "' --do language:" + language);
        ASSERT_EQ(run.status, 0);
        // Gives the column at which a text starts, as the number of characters before it.
        const auto timeColumn = [](const std::string& line, const std::string& time) {
            const std::string before = line.substr(0, line.find(time));
            std::size_t characters = 0;
            // UTF-8 continuation bytes have the form 10xxxxxx and are left out, so a letter counts
            // once whatever its length: "Über" is five bytes but four characters.
            for (const unsigned char c : before)
                characters += (c & 0xC0) != 0x80;
            return characters;
        };
        std::istringstream lines(run.out);
        std::string heading, row;
        // Skips the lines above the table. The loop stops with the heading in hand, and the next
        // line read is the first row.
        while (std::getline(lines, heading) && heading.find("bar (twips") == std::string::npos) {
        }
        std::getline(lines, row);
        EXPECT_EQ(timeColumn(row, "00:30:08"), 30u) << row;
        const std::size_t time = timeColumn(heading, "time");
        // A translated caption before this one may be longer than its column and push it right, so
        // 30 is a lower bound here, while the row must meet it exactly.
        EXPECT_GE(time, 30u) << heading;
        EXPECT_EQ(heading[heading.find("time") - 1], ' ') << heading;
    }
}

TEST(Command, BadInputEndsWithStatusTwo) {
    testing::TempLine line;
    const std::string at = " --line '" + line.path().string() + "'";
    // Rows with no --line of their own get the sample's below, so that the fault named in the row
    // is what ends the command. The interval 9 is one below the 10 that the next test runs with.
    const char* rows[] = {"show --line /nonexistent/line",
                          "show --set novalue",
                          "show --set 'x=[1]'",
                          "show --do press:9",
                          "show --do fly",
                          "show --bogus",
                          "demo --simulate --no-simulate",
                          "ini-int x y",
                          "simulate --interval 9",
                          "demo --interval 9"};
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        EXPECT_EQ(runRotavist(std::string(row) +
                              (std::string(row).find("--line") == std::string::npos ? at : ""))
                      .status,
                  2);
    }
}

// Load tests run the simulator at 10 ms; it stops cleanly on the interrupt.
TEST(Command, SimulatorRunsAtTenMilliseconds) {
    testing::TempLine line;
    testing::TemporaryDirectory scratch;
    // The path is quoted once for both uses in the shell line: the simulator's output goes there,
    // and grep polls it up to 600 times, 0.05 seconds apart, about 30 seconds in all.
    const std::string out = "'" + (scratch.path() / "out.txt").string() + "'";
    // Interrupted once its start line is out: the line follows the signal handlers.
    const auto run = runRotavist("simulate --interval 10 --line '" + line.path().string() + "' > " +
                                 out + " & for i in $(seq 600); do grep -q 'every 10 ms' " + out +
                                 " && break; sleep 0.05; done; kill -INT $!; wait $!");
    // The shell's last command is wait, which hands on the simulator's own exit status. Death by
    // the interrupt would show as 130, so 0 means that it ended by itself.
    EXPECT_EQ(run.status, 0);
    const auto said = testing::readFile(scratch.path() / "out.txt");
    EXPECT_NE(said.find("every 10 ms"), std::string::npos) << said;
}

TEST(Command, IniLookupsReadTheLinesDrives) {
    testing::TempLine line;
    const std::string at = " --line '" + line.path().string() + "'";
    // The Windows path is looked up inside the line given with --line. The single quotes keep the
    // shell from eating the backslashes.
    auto run = runRotavist("ini-string 'C:\\TalvorVRX\\Kavrin.ini' M02 Topic" + at);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "VRX2\n");
    // Path and section are written in another case than above and must still be found.
    run = runRotavist("ini-int 'c:\\talvorvrx\\KAVRIN.INI' general ArchivMaxAgeInDays" + at);
    EXPECT_EQ(run.out, "30\n");
    // A key that is not there yields the default and no failure.
    run = runRotavist("ini-int 'C:\\TalvorVRX\\Kavrin.ini' GENERAL Missing --default 7" + at);
    EXPECT_EQ(run.out, "7\n");
    // A path that climbs above the drive with ".." is refused as bad input.
    EXPECT_EQ(runRotavist("ini-string 'C:\\..\\..\\etc\\passwd' a b" + at).status, 2);
}

} // namespace
} // namespace rotavist
