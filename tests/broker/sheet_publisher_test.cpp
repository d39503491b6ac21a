/*
 * Connects a publisher and a watcher to a real broker, both driven by one event loop, and checks
 * what arrives for the sheets of a temporary line. The watcher keeps the last payload of each
 * topic in a map, and each wait runs the loop until that map holds the expected text. The stages
 * build on one another: the topic count has to come before new files add topics, and the check for
 * no errors before the stray sheet that causes one.
 */
#include "rotavist/platform/line/sheet_publisher.h"

#include "broker_test_support.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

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
                             {line.path() / "data", line.path() / "drives/d/Archiv/VRX"},
                             testing::kSampleMachines, errors, std::chrono::milliseconds(100));
    // Asks contains first because seen[topic] would insert an empty entry, which would pass for a
    // removed sheet and add to the topic count.
    const auto holds = [&](const std::string& topic, const std::string& payload) {
        return runUntil(loop, [&] { return seen.contains(topic) && seen[topic] == payload; });
    };

    // Each sheet on its machine's topic, its first lines beside it, and on the older topic.
    const std::string current = line.read("data/VRX1_1d.csv");
    const std::string archived = line.read("drives/d/Archiv/VRX/dM2_261217_01.csv");
    const auto firstEight = [](const std::string& text) {
        return std::string(firstLines(text, 8));
    };
    const std::tuple<std::string, std::string> held[] = {
        {"plant/machine/VRX1/sheet/VRX1_1d", current},
        {"plant/machine/VRX1/times/sheet/VRX1_1d", firstEight(current)},
        {"plant/sheet/VRX1_1d", current},
        {"plant/machine/VRX2/archive/dM2_261217_01", archived},
        {"plant/machine/VRX2/times/archive/dM2_261217_01", firstEight(archived)},
        {"plant/archive/dM2_261217_01", archived},
    };
    for (const auto& [topic, payload] : held)
        EXPECT_TRUE(holds(topic, payload)) << topic;
    // Makes sure the cut really shortens this sheet; otherwise the times topic would look right
    // even if it carried the whole text.
    EXPECT_LT(firstEight(archived).size(), archived.size());
    // The 65 sheets have three topics each, so 195 in all; publishing a sheet again adds no key.
    EXPECT_TRUE(runUntil(loop, [&] { return seen.size() == 3 * (24u + 41u); })) << seen.size();

    line.write("data/VRX1_1d.csv", "changed\n");
    EXPECT_TRUE(holds("plant/machine/VRX1/sheet/VRX1_1d", "changed\n"));
    EXPECT_TRUE(holds("plant/machine/VRX1/times/sheet/VRX1_1d", "changed\n"));
    EXPECT_TRUE(holds("plant/sheet/VRX1_1d", "changed\n"));
    // The percent sign appears as %25 in the topic, while the blank stays as it is.
    line.write("data/New 50%.csv", "new\n");
    EXPECT_TRUE(holds("plant/machine/New 50%25/sheet/New 50%25", "new\n"));
    std::filesystem::remove(line.sheet("VRX2_1d"));
    for (const char* topic : {"plant/machine/VRX2/sheet/VRX2_1d",
                              "plant/machine/VRX2/times/sheet/VRX2_1d", "plant/sheet/VRX2_1d"})
        EXPECT_TRUE(holds(topic, "")) << topic;
    EXPECT_EQ(errors.str(), "");

    // An archived sheet of a machine the line does not name goes on the older topic alone.
    line.write("drives/d/Archiv/VRX/dM9_261217_01.csv", "stray\n");
    EXPECT_TRUE(holds("plant/archive/dM9_261217_01", "stray\n"));
    // A topic under plant/machine for this sheet would raise the count above 1.
    EXPECT_EQ(std::count_if(
                  seen.begin(), seen.end(),
                  [](const auto& held) { return held.first.find("dM9_") != std::string::npos; }),
              1);
    EXPECT_NE(errors.str().find("archived sheet 'dM9_261217_01' names no machine of the line"),
              std::string::npos)
        << errors.str();
}

} // namespace
} // namespace rotavist::platform
