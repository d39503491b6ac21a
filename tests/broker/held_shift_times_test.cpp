/*
 * Checks HeldShiftTimes against a real Mosquitto broker. The fixture publishes a current sheet and
 * four archived ones before a panel connects, so what the panel reads at first is what the broker
 * kept of them. Each test then makes its own connection and HeldShiftTimes on the fixture's event
 * loop, and runs that loop until the messages have come in. Answers are compared as text, which
 * lets one table hold both shift times and failures.
 */
#include "rotavist/platform/line/held_shift_times.h"

#include "broker_test_support.h"
#include "rotavist/platform/acquisition/sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using testing::MosquittoBroker;
using testing::Publisher;
using testing::runUntil;

std::string sampleSheet(const std::string& name) {
    return testing::readFile(std::filesystem::path(ROTAVIST_SAMPLE_DIR) / "data" / (name + ".csv"));
}

// "number: description" of the failure times() throws, or the times it gives.
std::string timesOf(const HeldShiftTimes& held, const std::string& topic) {
    try {
        const ShiftTimes times = held.times(topic);
        // Month and day are not padded: the dates here have two digits in both, while 5 March
        // would come out as 2026-3-5.
        return std::to_string(times.year) + "-" + std::to_string(times.month) + "-" +
               std::to_string(times.day) + " " + times.start + "-" + times.end;
    } catch (const Failure& failure) {
        return std::to_string(failure.number()) + ": " + failure.description();
    }
}

std::vector<std::string> namesOf(const HeldShiftTimes& held) {
    std::vector<std::string> names;
    for (const auto& archived : held.archived())
        names.push_back(archived.name + " on " + archived.topic);
    return names;
}

// The logger is declared after the broker and so is destroyed before it. Connections made in the
// tests are locals and end before loop, which they use.
class HeldShiftTimesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ROTAVIST_SKIP_UNLESS_BROKER();
        broker = std::make_unique<MosquittoBroker>();
        logger = std::make_unique<Publisher>(*broker);
        const std::string sheet = sampleSheet("VRX1_1d");
        logger->publish("plant/sheet/VRX1_1d", sheet);
        // Past the rows of the times a fault is the display's concern, not the selection's.
        logger->publish("plant/archive/dM1_261221_01", sheet + "x,\"not closed\n");
        logger->publish("plant/archive/dM1_261221_02", sheet);
        // One row alone has no B7, so this sheet is held and listed but gives failure 13 when its
        // times are asked for.
        logger->publish("plant/archive/dM1_261221_03", "Production data\n");
        // A slash would start a new topic level, so the one in the name travels as %2F and is
        // listed as d/odd.
        logger->publish("plant/archive/d%2Fodd", sheet);
    }

    std::unique_ptr<MosquittoBroker> broker;
    std::unique_ptr<Publisher> logger;
    HeadlessEventLoop loop;
};

TEST_F(HeldShiftTimesTest, EachSheetsTimesOrWhyThereAreNoneAsTheBrokerHoldsThem) {
    BrokerConnection panel(loop, testing::settingsFor(*broker, "panel"));
    HeldShiftTimes held(panel);
    ASSERT_TRUE(panel.settle(std::chrono::seconds(10)));
    // Read from its first rows, yet refused whole as the display refuses it.
    std::string huge = sampleSheet("VRX1_1d");
    // Goes past the limit by at most one added row of 1001 bytes. The first rows stay good, so
    // only the size can be the reason for the refusal.
    while (huge.size() <= Sheet::kLargestFile)
        huge += std::string(1000, '7') + "\n";
    logger->publish("plant/archive/dM1_261221_02", huge);
    // The sheet held before gives a text starting with the year's 2, so the first character shows
    // that the new one has come.
    ASSERT_TRUE(
        runUntil(loop, [&] { return timesOf(held, "plant/archive/dM1_261221_02")[0] == '5'; }));

    const std::string address = broker->url();
    struct Row {
        const char* topic;
        std::string expected;
    };
    const Row rows[] = {
        {"plant/sheet/VRX1_1d", "2026-12-22 06:00-14:00"},
        {"plant/archive/dM1_261221_01", "2026-12-22 06:00-14:00"},
        {"plant/archive/dM1_261221_02",
         "5: Sheet \"plant/archive/dM1_261221_02\" cannot be read: it is larger than 8 MiB"},
        {"plant/archive/dM1_261221_03", "13: B7 holds no date"},
        {"plant/sheet/VRX9_1d",
         "53: Sheet \"plant/sheet/VRX9_1d\" not found on the broker " + address},
    };
    for (const Row& row : rows)
        EXPECT_EQ(timesOf(held, row.topic), row.expected) << row.topic;
    // Archived sheets are listed even when their times cannot be read, as with 02 and 03; the
    // current sheet is left out.
    EXPECT_EQ(namesOf(held),
              (std::vector<std::string>{"d/odd on plant/archive/d%2Fodd",
                                        "dM1_261221_01 on plant/archive/dM1_261221_01",
                                        "dM1_261221_02 on plant/archive/dM1_261221_02",
                                        "dM1_261221_03 on plant/archive/dM1_261221_03"}));
    EXPECT_EQ(held.problem(), "");

    // Kept up to date as the logger changes and clears sheets.
    logger->publish("plant/sheet/VRX1_1d", sampleSheet("VRX1_2d"));
    // An empty payload clears a retained message in MQTT, so this sheet leaves the list and four
    // become three.
    logger->publish("plant/archive/dM1_261221_03", "");
    EXPECT_TRUE(runUntil(loop, [&] {
        return timesOf(held, "plant/sheet/VRX1_1d") != "2026-12-22 06:00-14:00" &&
               held.archived().size() == 3u;
    }));
    EXPECT_EQ(timesOf(held, "plant/sheet/VRX1_1d"), "2026-12-21 22:00-06:00");
    EXPECT_EQ(timesOf(held, "plant/archive/dM1_261221_03"),
              "53: Sheet \"plant/archive/dM1_261221_03\" not found on the broker " + address);

    // What it last had stays while the broker is gone, and it says so.
    logger.reset();
    broker->stop();
    ASSERT_TRUE(runUntil(loop, [&] { return !panel.connected(); }));
    EXPECT_EQ(timesOf(held, "plant/archive/dM1_261221_01"), "2026-12-22 06:00-14:00");
    EXPECT_EQ(held.problem(),
              "the broker " + address + " is not connected: the shifts it held last are listed");
}

TEST_F(HeldShiftTimesTest, AtMostTheBoundsSheetsAreKeptAndThatIsSaidOnce) {
    BrokerConnection panel(loop, testing::settingsFor(*broker, "panel"));
    // Subscribed once connected, the current sheets come first, as their subscription is made
    // first.
    ASSERT_TRUE(runUntil(loop, [&] { return panel.connected(); }));
    // With room for one, the current sheet takes the place and the four archived ones are turned
    // away.
    HeldShiftTimes held(panel, 1);
    ASSERT_TRUE(runUntil(loop, [&] { return !panel.notes().empty(); }));
    loop.runFor(std::chrono::milliseconds(200)); // the other archived sheets
    EXPECT_EQ(timesOf(held, "plant/sheet/VRX1_1d"), "2026-12-22 06:00-14:00");
    EXPECT_TRUE(held.archived().empty());
    EXPECT_EQ(timesOf(held, "plant/archive/dM1_261221_01"),
              "53: Sheet \"plant/archive/dM1_261221_01\" is not kept: the broker holds more than "
              "1 sheets");
    EXPECT_EQ(held.problem(), "the broker holds more than 1 sheets, the first 1 are listed");
    // The extra time above let further refused sheets arrive, so a note for each would show here
    // as a larger count.
    ASSERT_EQ(panel.notes().size(), 1u);
    EXPECT_EQ(panel.notes()[0],
              "The broker holds more than 1 sheets; the shift selection offers the first 1 that "
              "came");
}

} // namespace
} // namespace rotavist::platform
