/*
 * Checks the store of shift times that a panel keeps from the broker for the shift selection. The
 * store subscribes for the machines it is given, reads date, start and end from the first lines
 * that publishSheet puts on the times topics, and answers by the topic of the sheet itself. The
 * tests publish good, damaged, oversized and foreign sheets, let the panel's connection settle,
 * and compare the times or failure texts, the archive list and the stated problem. They then
 * change and clear sheets, stop the broker, and set the bound to a single sheet.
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

// Read from the sample files, so the times expected below are those written in the sheets.
std::string sampleSheet(const std::string& name) {
    return testing::readFile(std::filesystem::path(ROTAVIST_SAMPLE_DIR) / "data" / (name + ".csv"));
}

// "number: description" of the failure times() throws, or the times it gives.
std::string timesOf(const HeldShiftTimes& held, const std::string& topic) {
    // Turning both outcomes into text lets one table hold times and failures alike. Month and day
    // are not padded with zeros.
    try {
        const ShiftTimes times = held.times(topic);
        return std::to_string(times.year) + "-" + std::to_string(times.month) + "-" +
               std::to_string(times.day) + " " + times.start + "-" + times.end;
    } catch (const Failure& failure) {
        return std::to_string(failure.number()) + ": " + failure.description();
    }
}

// Keeps the order in which the store lists the sheets, so comparing the result checks that order
// too.
std::vector<std::string> namesOf(const HeldShiftTimes& held) {
    std::vector<std::string> names;
    for (const auto& archived : held.archived())
        names.push_back(archived.name + " on " + archived.topic);
    return names;
}

class HeldShiftTimesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ROTAVIST_SKIP_UNLESS_BROKER();
        broker = std::make_unique<MosquittoBroker>();
        logger = std::make_unique<Publisher>(*broker);
        const std::string sheet = sampleSheet("VRX1_1d");
        logger->publishSheet("VRX1", SheetKind::current, "VRX1_1d", sheet);
        // Past the rows of the times a fault is the display's concern, not the selection's.
        logger->publishSheet("VRX1", SheetKind::archived, "dM1_261221_01",
                             sheet + "x,\"not closed\n");
        logger->publishSheet("VRX1", SheetKind::archived, "dM1_261221_02", sheet);
        // Too short to have a cell B7, which is where the date is looked for.
        logger->publishSheet("VRX1", SheetKind::archived, "dM1_261221_03", "Production data\n");
        // The slash in the name has to be escaped in the topic, as "d%2Fodd", and come back as a
        // slash in the list.
        logger->publishSheet("VRX1", SheetKind::archived, "d/odd", sheet);
        // Another machine's, which a panel of VRX1 never receives.
        logger->publishSheet("VRX2", SheetKind::current, "VRX2_1d", sheet);
        logger->publishSheet("VRX2", SheetKind::archived, "dM2_261221_01", sheet);
    }

    // The topic of a sheet's first lines, for publishing to it directly without touching the
    // sheet's own topic.
    static std::string times(const std::string& kind, const std::string& name) {
        return "plant/machine/VRX1/times/" + kind + "/" + name;
    }

    std::unique_ptr<MosquittoBroker> broker;
    std::unique_ptr<Publisher> logger;
    HeadlessEventLoop loop;
};

TEST_F(HeldShiftTimesTest, EachSheetsTimesOrWhyThereAreNoneAsTheBrokerHoldsThem) {
    BrokerConnection panel(loop, testing::settingsFor(*broker, "panel"));
    HeldShiftTimes held(panel, {"VRX1"});
    ASSERT_TRUE(panel.settle(std::chrono::seconds(10)));
    // A logger of its own may send more than the first lines: read from its first rows, yet
    // refused whole as the display refuses it.
    std::string huge = sampleSheet("VRX1_1d");
    // Runs until the text has passed the limit, unlike a loop that stops below it, so the finished
    // text is over by at most one line of 1,001 bytes.
    while (huge.size() <= Sheet::kLargestFile)
        huge += std::string(1000, '7') + "\n";
    logger->publish(times("archive", "dM1_261221_02"), huge);
    // The text starts with the failure's number once the huge sheet has arrived; until then it
    // starts with the 2 of the year 2026.
    ASSERT_TRUE(runUntil(
        loop, [&] { return timesOf(held, "plant/machine/VRX1/archive/dM1_261221_02")[0] == '5'; }));

    const std::string address = broker->url();
    struct Row {
        const char* topic;
        std::string expected;
    };
    // The date comes from the sheet and not from its name: dM1_261221_01 gives 22 December. Its
    // unclosed quote does no harm, as it lies below the lines read for the times.
    const Row rows[] = {
        {"plant/machine/VRX1/sheet/VRX1_1d", "2026-12-22 06:00-14:00"},
        {"plant/machine/VRX1/archive/dM1_261221_01", "2026-12-22 06:00-14:00"},
        {"plant/machine/VRX1/archive/dM1_261221_02",
         "5: Sheet \"plant/machine/VRX1/archive/dM1_261221_02\" cannot be read: it is larger "
         "than 8 MiB"},
        {"plant/machine/VRX1/archive/dM1_261221_03", "13: B7 holds no date"},
        {"plant/machine/VRX2/sheet/VRX2_1d",
         "53: Sheet \"plant/machine/VRX2/sheet/VRX2_1d\" not found on the broker " + address},
    };
    for (const Row& row : rows)
        EXPECT_EQ(timesOf(held, row.topic), row.expected) << row.topic;
    // Only archived sheets are listed, by name, including those whose times cannot be read. The
    // current sheet and the other machine's are absent.
    EXPECT_EQ(namesOf(held), (std::vector<std::string>{
                                 "d/odd on plant/machine/VRX1/archive/d%2Fodd",
                                 "dM1_261221_01 on plant/machine/VRX1/archive/dM1_261221_01",
                                 "dM1_261221_02 on plant/machine/VRX1/archive/dM1_261221_02",
                                 "dM1_261221_03 on plant/machine/VRX1/archive/dM1_261221_03"}));
    EXPECT_EQ(held.problem(), "");

    // Kept up to date as the logger changes and clears sheets.
    logger->publishSheet("VRX1", SheetKind::current, "VRX1_1d", sampleSheet("VRX1_2d"));
    // An empty text clears both of the sheet's topics, so the list falls from four sheets to
    // three.
    logger->publishSheet("VRX1", SheetKind::archived, "dM1_261221_03", "");
    // Both changes are awaited together, since the two publishes need not arrive in the same turn
    // of the loop.
    EXPECT_TRUE(runUntil(loop, [&] {
        return timesOf(held, "plant/machine/VRX1/sheet/VRX1_1d") != "2026-12-22 06:00-14:00" &&
               held.archived().size() == 3u;
    }));
    EXPECT_EQ(timesOf(held, "plant/machine/VRX1/sheet/VRX1_1d"), "2026-12-21 22:00-06:00");
    EXPECT_EQ(timesOf(held, "plant/machine/VRX1/archive/dM1_261221_03"),
              "53: Sheet \"plant/machine/VRX1/archive/dM1_261221_03\" not found on the broker " +
                  address);

    // What it last had stays while the broker is gone, and it says so.
    logger.reset();
    broker->stop();
    // The problem text depends on the connection's state, so the panel must have noticed the loss
    // first.
    ASSERT_TRUE(runUntil(loop, [&] { return !panel.connected(); }));
    EXPECT_EQ(timesOf(held, "plant/machine/VRX1/archive/dM1_261221_01"), "2026-12-22 06:00-14:00");
    EXPECT_EQ(held.problem(),
              "the broker " + address + " is not connected: the shifts it held last are listed");
}

TEST_F(HeldShiftTimesTest, AtMostTheBoundsSheetsAreKeptAndThatIsSaidOnce) {
    BrokerConnection panel(loop, testing::settingsFor(*broker, "panel"));
    // The last argument is the bound: one sheet, where the broker holds five for this machine.
    HeldShiftTimes held(panel, {"VRX1"}, "", 1);
    ASSERT_TRUE(panel.settle(std::chrono::seconds(10)));
    // Whichever came first is kept, the others not.
    std::size_t kept = 0;
    // The order of arrival is not fixed, so the test counts the sheets kept instead of naming one.
    for (const char* topic :
         {"plant/machine/VRX1/sheet/VRX1_1d", "plant/machine/VRX1/archive/dM1_261221_01",
          "plant/machine/VRX1/archive/dM1_261221_02", "plant/machine/VRX1/archive/dM1_261221_03",
          "plant/machine/VRX1/archive/d%2Fodd"}) {
        const std::string said = timesOf(held, topic);
        // Any other answer means the sheet was kept, even a failure such as the missing date in
        // B7.
        if (said.find("is not kept: the broker holds more than 1 sheets") == std::string::npos)
            ++kept;
    }
    EXPECT_EQ(kept, 1u);
    EXPECT_EQ(held.problem(), "the broker holds more than 1 sheets, the first 1 are listed");
    // Four sheets were turned away, yet there is a single note.
    ASSERT_EQ(panel.notes().size(), 1u);
    EXPECT_EQ(panel.notes()[0],
              "The broker holds more than 1 sheets; the shift selection offers the first 1 that "
              "came");
}

} // namespace
} // namespace rotavist::platform
