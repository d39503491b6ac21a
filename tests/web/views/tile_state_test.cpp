// The state of a machine's data on its tile, as the panel's status band tells it: missing or
// unreadable with the reason, stale at the moment line.json's age is reached (by a timer set
// for it, with nothing else happening), and only a changed tile sent again.
#include "site_test_support.h"

namespace rotavist::testing {
namespace {

class TileStateTest : public SiteTest {
protected:
    Viewer openOverview() {
        Viewer viewer = open("/ws/overview");
        EXPECT_TRUE(viewer.feed);
        EXPECT_TRUE(waitFor(loop, [&] { return !viewer.ofType("overview").empty(); }));
        return viewer;
    }
    static nlohmann::json firstTile(const Viewer& viewer, int machine) {
        return viewer.ofType("overview").front()["lines"][0]["machines"][machine - 1];
    }
    // The last tile message of the machine, or null.
    static nlohmann::json lastTile(const Viewer& viewer, int machine) {
        nlohmann::json last;
        for (const auto& message : viewer.ofType("tile"))
            if (message["tile"]["machine"] == machine)
                last = message["tile"];
        return last;
    }
};

TEST_F(TileStateTest, AMissingOrUnreadableSheetIsSaidWithItsReason) {
    makeSite();
    Viewer viewer = openOverview();
    EXPECT_EQ(firstTile(viewer, 2)["state"], "current");
    EXPECT_EQ(firstTile(viewer, 2)["reason"], "");

    std::filesystem::remove(line.sheet("VRX2_1d"));
    ASSERT_TRUE(waitFor(loop, [&] { return lastTile(viewer, 2)["state"] == "missing"; }));
    const std::string missing = lastTile(viewer, 2)["reason"];
    EXPECT_EQ(missing.rfind("Sheet VRX2_1d missing since ", 0), 0u) << missing;
    // Only machine 2's tile was sent.
    for (const auto& message : viewer.ofType("tile"))
        EXPECT_EQ(message["tile"]["machine"], 2);

    replaceSheet("VRX2_1d", std::string("\xff\xfe garbage", 10));
    ASSERT_TRUE(waitFor(
        loop, [&] { return lastTile(viewer, 2)["state"] == "unreadable"; },
        std::chrono::seconds(2)))
        << lastTile(viewer, 2);
    EXPECT_NE(lastTile(viewer, 2)["reason"].get<std::string>().find("VRX2_1d"), std::string::npos)
        << lastTile(viewer, 2);

    replaceSheet("VRX2_1d", line.read("data/VRX1_1d.csv"));
    ASSERT_TRUE(waitFor(loop, [&] { return lastTile(viewer, 2)["state"] == "current"; }));
    EXPECT_EQ(lastTile(viewer, 2)["total"], firstTile(viewer, 1)["total"]);
}

TEST_F(TileStateTest, DataTurnStaleByATimerAtTheMomentTheyAre) {
    line.write("line.json", R"({"staleAfterSeconds": 2})");
    // Written a second ago: stale in one more.
    const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
    for (int m = 1; m <= 3; ++m)
        std::filesystem::last_write_time(line.sheet("VRX" + std::to_string(m) + "_1d"), written);
    makeSite();
    Viewer viewer = openOverview();
    Viewer machine = open("/ws/machine?machine=1");
    loop.runUntilIdle();
    EXPECT_EQ(firstTile(viewer, 1)["state"], "current");
    const auto dataTime = firstTile(viewer, 1)["dataTime"].get<long long>();
    const auto expected = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::file_clock::to_sys(written).time_since_epoch())
                              .count();
    EXPECT_NEAR(static_cast<double>(dataTime), static_cast<double>(expected), 1000.0);
    ASSERT_TRUE(waitFor(
        loop,
        [&] {
            for (int m = 1; m <= 3; ++m)
                if (lastTile(viewer, m)["state"] != "stale")
                    return false;
            return true;
        },
        std::chrono::seconds(5)));
    EXPECT_EQ(lastTile(viewer, 1)["reason"], "Data 0 min old");
    // The machine's page hears it in the status band.
    const auto status = appliedScene(machine)["status"];
    EXPECT_EQ(status, "Data 0 min old");
    // Once told, nothing more is sent while nothing changes.
    const auto sent = viewer.sent->size();
    loop.runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(viewer.sent->size(), sent);
}

} // namespace
} // namespace rotavist::testing
