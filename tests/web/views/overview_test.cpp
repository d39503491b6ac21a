// The overview's tiles: every machine with the figures `rotavist show` prints for it, the state
// of its data, and only a changed tile sent again.
#include "site_test_support.h"
#include "support/command_run.h"

#include <regex>
#include <sstream>

namespace rotavist::testing {
namespace {

// Caption and time stay the printed strings and are compared exactly; share is the percentage in
// the parentheses, parsed to a number.
struct ShownRow {
    std::string caption, time;
    double share = 0;
};

struct ShownFigures {
    std::string total, summary;
    std::vector<ShownRow> rows;
};

// `rotavist show`'s summary of a machine: its rows (caption, time, the bar's share of the full
// bar), total and summary figure.
ShownFigures shownFigures(const std::filesystem::path& lineDir, int machine) {
    // The command reads the same line folder as the site, in a process of its own. The setting
    // picks the machine for that run, so machine 2 gives aktuelle_maschine>=2; the single quotes
    // keep the shell from reading < and > as redirections.
    const auto run =
        runShell(std::string("'") + ROTAVIST_BINARY + "' show --line '" + lineDir.string() +
                 "' --set 'Ch-1.intern<.aktuelle_maschine>=" + std::to_string(machine) + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    ShownFigures figures;
    // A line such as "0-50 /min  01:30:00  12 (18.75 %)" gives the caption "0-50 /min", the time
    // "01:30:00" and the share 18.75. The lazy first group leaves the padding before the time out
    // of the caption.
    const std::regex row(R"(^(.+?)\s+(\d\d:\d\d:\d\d)\s+\d+ \(([\d.]+) %\)$)");
    const std::regex total(R"(^total\s+(\S+)$)");
    std::istringstream lines(run.out);
    std::string text;
    std::string previous;
    while (std::getline(lines, text)) {
        std::smatch match;
        // The summary has no pattern of its own: it is the last word of the first non-empty line
        // after the total, so the total must be found first. A line without a space is taken
        // whole, as npos + 1 is 0.
        if (std::regex_match(text, match, row))
            figures.rows.push_back({match[1], match[2], std::stod(match[3])});
        else if (std::regex_match(text, match, total))
            figures.total = match[1];
        else if (!figures.total.empty() && figures.summary.empty() && !text.empty())
            figures.summary = text.substr(text.find_last_of(' ') + 1);
    }
    return figures;
}

class OverviewTest : public SiteTest {
protected:
    void SetUp() override { makeSite(); }

    // Returns once an overview message has arrived, so a test may take the front one. The messages
    // lie behind a shared pointer, so the feed goes on filling them after the viewer is returned.
    Viewer openOverview() {
        Viewer viewer = open("/ws/overview");
        EXPECT_TRUE(viewer.feed);
        EXPECT_TRUE(waitFor(loop, [&] { return !viewer.ofType("overview").empty(); }));
        return viewer;
    }
};

TEST_F(OverviewTest, EveryMachineHasTheFiguresShowPrints) {
    Viewer viewer = openOverview();
    const auto overview = viewer.ofType("overview").front();
    EXPECT_EQ(overview["direction"], "ltr");
    EXPECT_EQ(overview["texts"]["overview"], "Overview");
    EXPECT_EQ(overview["languages"].size(), 3u);
    ASSERT_EQ(overview["lines"].size(), 1u);
    const auto& machines = overview["lines"][0]["machines"];
    ASSERT_EQ(machines.size(), 3u);
    for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE(m);
        const auto& tile = machines[m - 1];
        const auto shown = shownFigures(line.path(), m);
        EXPECT_EQ(tile["machine"], m);
        EXPECT_EQ(tile["designation"], "M" + std::to_string(m));
        EXPECT_EQ(tile["total"], shown.total);
        EXPECT_EQ(tile["summary"], shown.summary);
        EXPECT_EQ(tile["summaryCaption"], "Average speed (pieces/min)");
        ASSERT_EQ(tile["shares"].size(), 8u);
        std::size_t visible = 0;
        for (const auto& share : tile["shares"]) {
            // A tile holds all eight rows, with null for one that show does not print. If only the
            // fourth is null, the fifth is compared with shown.rows[3].
            if (share["share"].is_null())
                continue;
            ASSERT_LT(visible, shown.rows.size());
            EXPECT_EQ(share["caption"], shown.rows[visible].caption);
            EXPECT_EQ(share["time"], shown.rows[visible].time);
            // Equal up to the last few bits, so the tile has to carry the share rounded as show
            // prints it.
            EXPECT_DOUBLE_EQ(share["share"].get<double>(), shown.rows[visible].share);
            ++visible;
        }
        // Catches rows that show printed and the tile left null.
        EXPECT_EQ(visible, shown.rows.size());
        EXPECT_FALSE(tile["shiftName"].get<std::string>().empty());
        EXPECT_TRUE(tile["dataTime"].is_number());
    }
}

} // namespace
} // namespace rotavist::testing
