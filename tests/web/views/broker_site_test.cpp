// Lines whose sheets come from the plant's broker (a real mosquitto on a free port): the tiles
// follow what the logger publishes, and no viewer's choice publishes anything.
#include "broker/broker_test_support.h"
#include "site_test_support.h"
#include "support/sample_shift.h"

#include <algorithm>
#include <map>
#include <optional>

namespace rotavist::testing {
namespace {

using platform::SheetKind;

std::string sampleSheet(const std::string& name) {
    return readFile(std::filesystem::path(ROTAVIST_SAMPLE_DIR) / "data" / (name + ".csv"));
}

std::string total(const std::string& topic, int key) {
    return SampleShift(ROTAVIST_SAMPLE_DIR, topic, key).total();
}

class BrokerSiteTest : public ::testing::Test {
protected:
    void SetUp() override { ROTAVIST_SKIP_UNLESS_BROKER(); }

    // The last tile of the machine the viewer was sent, first or since.
    static nlohmann::json tile(const Viewer& viewer, int line, int machine) {
        nlohmann::json last;
        for (const auto& message : *viewer.sent) {
            if (message["type"] == "overview")
                last = message["lines"][line - 1]["machines"][machine - 1];
            if (message["type"] == "tile" && message["line"] == line &&
                message["tile"]["machine"] == machine)
                last = message["tile"];
        }
        return last;
    }
};

TEST_F(BrokerSiteTest, TwoLinesFromTheBrokerFollowTheLoggerAndPublishNothing) {
    MosquittoBroker broker;
    Publisher logger(broker);
    for (const std::string topic : {"VRX1", "VRX2", "VRX3"})
        logger.publishSheet(topic, SheetKind::current, topic + "_1d", sampleSheet(topic + "_1d"));
    logger.publishSheet("VRX2", SheetKind::archived, "dM2_261220_01",
                        readFile(std::filesystem::path(ROTAVIST_SAMPLE_DIR) / "drives" / "d" /
                                 "Archiv" / "VRX" / "dM2_261220_01.csv"));
    TempLine first, second;
    for (const TempLine* line : {&first, &second})
        std::filesystem::remove_all(line->path() / "data"); // nothing of it on disk
    platform::HeadlessEventLoop loop;
    auto site =
        web::makeLineSite({{first.path(), broker.url()}, {second.path(), broker.url()}}, loop, {});
    Viewer overview;
    overview.feed = site->open("/ws/overview", overview.sender());
    ASSERT_TRUE(overview.feed);
    ASSERT_TRUE(waitFor(loop, [&] { return !overview.ofType("overview").empty(); }));
    for (int line = 1; line <= 2; ++line)
        for (int m = 1; m <= 3; ++m) {
            SCOPED_TRACE(std::to_string(line) + "/" + std::to_string(m));
            EXPECT_EQ(tile(overview, line, m)["total"], total("VRX" + std::to_string(m), 1));
            EXPECT_EQ(tile(overview, line, m)["state"], "current");
            // Named once the broker's sheet times came, which may be after the data.
            EXPECT_TRUE(waitFor(loop, [&] {
                return !tile(overview, line, m)["shiftName"].get<std::string>().empty();
            }));
        }

    logger.publishSheet("VRX1", SheetKind::current, "VRX1_1d", sampleSheet("VRX1_3d"));
    ASSERT_TRUE(waitFor(loop, [&] {
        return tile(overview, 1, 1)["total"] == total("VRX1", 3) &&
               tile(overview, 2, 1)["total"] == total("VRX1", 3);
    })) << tile(overview, 1, 1);
    EXPECT_FALSE(tile(overview, 1, 1)["shiftName"].get<std::string>().empty())
        << tile(overview, 1, 1);

    // Machine 2's picker lists what the broker holds of machine 2.
    std::optional<web::Reply> picker;
    site->get("/api/line/2/machine/2/shifts", [&](web::Reply reply) { picker = reply; });
    ASSERT_TRUE(waitFor(loop, [&] { return picker.has_value(); }));
    ASSERT_EQ(picker->status, 200u) << picker->body;
    const auto entries = nlohmann::json::parse(picker->body)["entries"];
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const nlohmann::json& entry) {
        return entry["archive"] == "20122601";
    })) << entries;

    // A viewer's choices stay in the process.
    const auto heldBefore = retained(broker, "web-views-watcher");
    Viewer viewer;
    viewer.feed = site->open("/ws/machine?line=2&machine=1", viewer.sender());
    ASSERT_TRUE(viewer.feed);
    ASSERT_TRUE(waitFor(loop, [&] { return !viewer.ofType("scene").empty(); }));
    EXPECT_EQ(viewer.ofType("scene").front()["scene"]["objects"]["DrehGesammt"]["caption"],
              total("VRX1", 3));
    viewer.feed->receive(R"({"type":"view","shift":2})");
    viewer.feed->receive(R"({"type":"view","language":"de"})");
    // The viewer moved on before the second scene was ready: it is sent the last one only.
    ASSERT_TRUE(waitFor(loop, [&] {
        const auto scenes = viewer.ofType("scene");
        return !scenes.empty() && scenes.back()["view"]["shift"] == 2 &&
               scenes.back()["view"]["language"] == "de";
    }));
    loop.runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(retained(broker, "web-views-watcher"), heldBefore);
}

} // namespace
} // namespace rotavist::testing
