/*
 * Checks SheetPublisher through a real broker: files of a temporary line go out on the feed
 * connection, and the watcher connection records what arrives. Both connections and the publisher
 * share one event loop, which runs inside runUntil. Each step changes a file on disk and waits
 * until the watcher's map shows the result.
 */
#include "rotavist/platform/line/sheet_publisher.h"

#include "broker_test_support.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace rotavist::platform {
namespace {

using testing::MosquittoBroker;
using testing::runUntil;

TEST(SheetPublisherTest, EverySheetIsPublishedAndAgainWhenItChangesOrGoes) {
    ROTAVIST_SKIP_UNLESS_BROKER();
    MosquittoBroker broker;
    testing::TempLine line;
    HeadlessEventLoop loop;
    BrokerConnection feed(loop, testing::settingsFor(broker, "feed"));
    BrokerConnection watcher(loop, testing::settingsFor(broker, "watcher"));
    std::map<std::string, std::string> seen;
    watcher.subscribe("plant/#",
                      [&](const BrokerConnection::Message& m) { seen[m.topic] = m.payload; });
    std::ostringstream errors;
    SheetPublisher publisher(loop, feed,
                             {line.path() / "data", line.path() / "drives/d/Archiv/VRX"}, errors,
                             std::chrono::milliseconds(100));
    const auto holds = [&](const std::string& topic, const std::string& payload) {
        return runUntil(loop, [&] { return seen.contains(topic) && seen[topic] == payload; });
    };

    EXPECT_TRUE(holds("plant/sheet/VRX1_1d", line.read("data/VRX1_1d.csv")));
    EXPECT_TRUE(
        holds("plant/archive/dM1_261217_01", line.read("drives/d/Archiv/VRX/dM1_261217_01.csv")));
    // The map counts topics, not messages, as a repeat overwrites its entry.
    EXPECT_TRUE(runUntil(loop, [&] { return seen.size() == 24u + 41u; })) << seen.size();

    line.write("data/VRX1_1d.csv", "changed\n");
    EXPECT_TRUE(holds("plant/sheet/VRX1_1d", "changed\n"));
    // The percent sign marks escapes in topics, so one in a file name becomes %25.
    line.write("data/New 50%.csv", "new\n");
    EXPECT_TRUE(holds("plant/sheet/New 50%25", "new\n"));
    // A removed file is published as an empty payload; contains() in holds() keeps a topic that
    // never came from passing as empty.
    std::filesystem::remove(line.sheet("VRX2_1d"));
    EXPECT_TRUE(holds("plant/sheet/VRX2_1d", ""));
    EXPECT_EQ(errors.str(), "");
}

} // namespace
} // namespace rotavist::platform
