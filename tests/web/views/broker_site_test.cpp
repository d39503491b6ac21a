// Lines whose sheets come from the plant's broker (a real mosquitto on a free port): the tiles
// follow what the logger publishes, and no viewer's choice publishes anything.
#include "broker/broker_test_support.h"
#include "site_test_support.h"
#include "support/sample_shift.h"

#include <map>

namespace rotavist::testing {
namespace {

using platform::SheetKind;

std::map<std::string, std::string> retained(const MosquittoBroker& broker) {
    platform::HeadlessEventLoop loop;
    auto settings = platform::parseBrokerUrl(broker.url());
    settings.clientId = "web-views-watcher";
    platform::BrokerConnection watcher(loop, settings);
    std::map<std::string, std::string> held;
    watcher.subscribe("plant/#", [&](const platform::BrokerConnection::Message& message) {
        held[message.topic] = message.payload;
    });
    EXPECT_TRUE(watcher.settle(std::chrono::seconds(5)));
    return held;
}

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
        }

    logger.publishSheet("VRX1", SheetKind::current, "VRX1_1d", sampleSheet("VRX1_3d"));
    ASSERT_TRUE(waitFor(loop, [&] {
        return tile(overview, 1, 1)["total"] == total("VRX1", 3) &&
               tile(overview, 2, 1)["total"] == total("VRX1", 3);
    })) << tile(overview, 1, 1);

    // A viewer's choices stay in the process.
    const auto heldBefore = retained(broker);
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
    EXPECT_EQ(retained(broker), heldBefore);
}

} // namespace
} // namespace rotavist::testing
