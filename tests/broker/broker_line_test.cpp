#include "rotavist/platform/line/line_host.h"

#include "broker_test_support.h"
#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/platform/line/sheet_publisher.h"
#include "support/sample_shift.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

namespace rotavist::platform {
namespace {

using testing::MosquittoBroker;
using testing::Publisher;
using testing::runUntil;
using testing::TempLine;

// The password the broker accepts. It is distinctive enough that finding it in a log or in the
// described state can only mean that it was written there.
constexpr const char* kSecret = "s3cr3t-Pass-phrase";

// What the display shows as the total of the sample's sheet VRX1_3d.
std::string totalOfShiftThree() {
    return testing::SampleShift(ROTAVIST_SAMPLE_DIR, "VRX1", 3).total();
}

// Returns the raw CSV text, which the tests may publish under another sheet's topic to make a
// display change its figures.
std::string sampleSheet(const std::string& name) {
    return testing::readFile(std::filesystem::path(ROTAVIST_SAMPLE_DIR) / "data" / (name + ".csv"));
}

LineOptions onBroker(const std::filesystem::path& line, const std::string& url,
                     const std::string& station) {
    LineOptions options{line, {}};
    options.use.panel = true;
    options.broker = {url, station};
    return options;
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa". An empty part would match at each position and at the end.
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// All hosts of a test run on the fixture's one loop, so a single wait drives both displays. The
// hosts are locals of the test bodies and are therefore destroyed before the loop they refer to.
class BrokerLineTest : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from starting.
    void SetUp() override { ROTAVIST_SKIP_UNLESS_BROKER(); }

    // An object without a caption reads as "<missing>", so a comparison fails with a readable
    // text.
    std::string caption(LineHost& host, const std::string& name) {
        return host.describe()["objects"][name].value("caption", std::string("<missing>"));
    }
    // The control must exist before it is shown, and running the loop until idle lets the work
    // started by showing finish before a caption is read. The broker may still be connecting on
    // return; tests that depend on the connection wait for it themselves.
    std::unique_ptr<LineHost> shownHost(const TempLine& line, const std::string& url,
                                        const std::string& station) {
        auto host = std::make_unique<LineHost>(onBroker(line.path(), url, station), loop);
        host->createControl();
        host->show();
        loop.runUntilIdle();
        return host;
    }
    // The log may not exist before something has been reported. It then reads as empty, and
    // counting in it gives 0.
    std::string log(const TempLine& line) {
        std::error_code error;
        return std::filesystem::exists(line.path() / "errors.log", error) ? line.read("errors.log")
                                                                          : std::string();
    }

    HeadlessEventLoop loop;
};

TEST_F(BrokerLineTest, TwoStationsShareTheLoggersSheetsAndKeepTheirOwnSelection) {
    MosquittoBroker broker;
    Publisher logger(broker);
    logger.publish("plant/machine/VRX1/sheet/VRX1_1d", sampleSheet("VRX1_1d"));
    logger.publish("plant/machine/VRX1/sheet/VRX1_3d", sampleSheet("VRX1_3d"));
    TempLine lineA;
    TempLine lineB;
    std::filesystem::remove_all(lineA.path() / "data"); // nothing comes from the files
    auto a = shownHost(lineA, broker.url(), "A");
    auto b = shownHost(lineB, broker.url(), "B");
    const std::string before = caption(*a, "DrehGesammt");
    EXPECT_EQ(caption(*b, "DrehGesammt"), before);
    EXPECT_NE(before, totalOfShiftThree());

    // The logger's new sheet reaches both displays.
    logger.publish("plant/machine/VRX1/sheet/VRX1_1d", sampleSheet("VRX1_3d"));
    EXPECT_TRUE(runUntil(loop, [&] {
        return caption(*a, "DrehGesammt") == totalOfShiftThree() &&
               caption(*b, "DrehGesammt") == totalOfShiftThree();
    }));

    // A key press on A is A's alone.
    std::map<std::string, std::string> seen;
    logger.connection().subscribe(
        "plant/station/#", [&](const BrokerConnection::Message& m) { seen[m.topic] = m.payload; });
    a->perform(parseOperatorAction("press:3"));
    loop.runUntilIdle();
    EXPECT_TRUE(runUntil(logger.loop(), [&] {
        return seen["plant/station/A/var/Ch-1.intern<.angewaehlteschicht>"] == "3";
    }));
    loop.runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(a->control()->state().AngewaehlteSchicht, 3);
    EXPECT_EQ(b->control()->state().AngewaehlteSchicht, 1);
    EXPECT_EQ(b->broker()->variables().ReadVariable("Ch-1.intern<.angewaehlteschicht>").toInt32(),
              1);
    EXPECT_EQ(seen.count("plant/station/B/var/Ch-1.intern<.angewaehlteschicht>"), 1u); // its show
    EXPECT_EQ(seen["plant/station/B/var/Ch-1.intern<.angewaehlteschicht>"], "1");
    EXPECT_TRUE(a->reports().empty());

    // A sheet the logger garbles is refused and said in the line's diagnostics, once.
    logger.publish("plant/machine/VRX1/sheet/VRX1_3d", "a,\"b\n");
    ASSERT_TRUE(runUntil(loop, [&] { return !a->describe()["diagnostics"].empty(); }));
    EXPECT_EQ(a->describe()["diagnostics"][0]["source"], "VRX1_3d");
    EXPECT_EQ(countOf(log(lineA), "plant/machine/VRX1/sheet/VRX1_3d\" cannot be read"), 1u)
        << log(lineA);
}

TEST_F(BrokerLineTest, APanelReceivesNothingOfAnotherMachinesSheets) {
    MosquittoBroker broker;
    Publisher logger(broker);
    const std::string sheet = sampleSheet("VRX1_1d");
    logger.publishSheet("VRX1", SheetKind::current, "VRX1_1d", sheet);
    TempLine line; // machine 1's panel
    std::filesystem::remove_all(line.path() / "data");
    auto panel = shownHost(line, broker.url(), "A");
    ASSERT_TRUE(panel->broker()->connection().settle(std::chrono::seconds(5)));
    const auto before = panel->broker()->connection().received();

    // Machine 2's sheets, current and archived, on every layout a publisher writes.
    for (int shift = 1; shift <= 8; ++shift)
        for (const auto& [kind, name] :
             {std::pair{SheetKind::current, "VRX2_" + std::to_string(shift) + "d"},
              std::pair{SheetKind::archived, "dM2_2612" + std::to_string(10 + shift) + "_01"}}) {
            const auto topics = sheetTopics(logger.connection().settings(), "VRX2", kind, name);
            logger.connection().publish(topics.times, std::string(firstLines(sheet, 8)));
            logger.connection().publish(topics.sheet, sheet);
            logger.connection().publish(topics.older, sheet);
        }
    // Then one of its own, which it shows: everything before it has reached the panel too.
    logger.publishSheet("VRX1", SheetKind::current, "VRX1_1d", sampleSheet("VRX1_3d"));
    ASSERT_TRUE(
        runUntil(loop, [&] { return caption(*panel, "DrehGesammt") == totalOfShiftThree(); }));
    const auto after = panel->broker()->connection().received();
    EXPECT_EQ(after.messages - before.messages, 2u); // the new sheet and its times
    EXPECT_LT(after.bytes - before.bytes, 2 * sheet.size());
}

TEST_F(BrokerLineTest, APanelDoesNotReadTheOlderTopicsAndSaysWhichTopicItWaitsFor) {
    MosquittoBroker broker;
    Publisher logger(broker);
    logger.publish("plant/sheet/VRX1_1d", sampleSheet("VRX1_3d")); // a publisher not updated
    TempLine line;
    std::filesystem::remove_all(line.path() / "data");
    line.write("line.json", R"({"mqttStartBoundMs": 300})");
    auto panel = shownHost(line, broker.url(), "A");
    ASSERT_TRUE(runUntil(loop, [&] { return !panel->describe()["diagnostics"].empty(); }));
    EXPECT_NE(caption(*panel, "DrehGesammt"), totalOfShiftThree());
    EXPECT_NE(panel->describe()["diagnostics"].dump().find(
                  "plant/machine/VRX1/sheet/VRX1_1d\\\" not found on the broker"),
              std::string::npos)
        << panel->describe()["diagnostics"].dump();
}

TEST_F(BrokerLineTest, ABrokerRestartIsSaidOnceAndLosesNoLaterUpdate) {
    MosquittoBroker broker;
    auto logger = std::make_unique<Publisher>(broker);
    logger->publish("plant/machine/VRX1/sheet/VRX1_1d", sampleSheet("VRX1_1d"));
    TempLine line;
    auto host = shownHost(line, broker.url(), "A");
    const std::string before = caption(*host, "DrehGesammt");
    ASSERT_TRUE(runUntil(loop, [&] { return host->broker()->connection().connected(); }));
    // What a loaded machine's first connection may already have said is not the restart's.
    const std::size_t gone = countOf(log(line), "is gone");
    const std::size_t back = countOf(log(line), "is back");

    logger.reset();
    broker.stop();
    ASSERT_TRUE(runUntil(loop, [&] { return !host->broker()->connection().connected(); }));
    loop.runFor(std::chrono::milliseconds(1500));     // a few failed attempts
    EXPECT_EQ(caption(*host, "DrehGesammt"), before); // the last figures stay
    EXPECT_EQ(countOf(log(line), "is gone"), gone + 1) << log(line);
    EXPECT_EQ(countOf(host->describe()["broker"]["notes"].dump(), "is gone"), gone + 1);

    broker.start();
    logger = std::make_unique<Publisher>(broker);
    logger->publish("plant/machine/VRX1/sheet/VRX1_1d", sampleSheet("VRX1_3d"));
    EXPECT_TRUE(
        runUntil(loop, [&] { return caption(*host, "DrehGesammt") == totalOfShiftThree(); }));
    EXPECT_TRUE(host->broker()->connection().connected());
    EXPECT_EQ(countOf(log(line), "is gone"), gone + 1);
    EXPECT_EQ(countOf(log(line), "is back"), back + 1) << log(line);
}

TEST_F(BrokerLineTest, ABrokerThatLostItsStateIsGivenItAgainByTheLoggerAndThePanels) {
    MosquittoBroker broker({"", "", false, false}); // without persistence
    TempLine logged;                                // the data logger's files
    BrokerConnection feed(loop, testing::settingsFor(broker, "feed"));
    std::ostringstream errors;
    SheetPublisher publisher(loop, feed,
                             {logged.path() / "data", logged.path() / "drives/d/Archiv/VRX"},
                             testing::kSampleMachines, errors);
    ASSERT_TRUE(feed.settle(std::chrono::seconds(10)));
    const auto panel = [&](const std::string& station) {
        auto line = std::make_unique<TempLine>();
        std::filesystem::remove_all(line->path() / "data"); // nothing comes from the files
        line->write("line.json", R"({"mqttStartBoundMs": 300})");
        auto host = shownHost(*line, broker.url(), station);
        return std::make_pair(std::move(line), std::move(host));
    };
    auto [lineA, a] = panel("A");
    auto [lineB, b] = panel("B");
    a->perform(parseOperatorAction("press:3"));
    b->perform(parseOperatorAction("press:2"));
    loop.runUntilIdle();
    ASSERT_TRUE(a->broker()->connection().settle(std::chrono::seconds(5)));
    ASSERT_TRUE(b->broker()->connection().settle(std::chrono::seconds(5)));
    const auto seen = [&](const std::string& station) {
        auto [line, host] = panel(station);
        return std::make_tuple(host->control()->state().AngewaehlteSchicht,
                               caption(*host, "DrehGesammt"),
                               host->broker()->heldTimes().archived().size());
    };
    const auto beforeA = seen("A");
    const auto beforeB = seen("B");
    ASSERT_EQ(std::get<0>(beforeA), 3);
    ASSERT_EQ(std::get<0>(beforeB), 2);
    ASSERT_EQ(std::get<2>(beforeA), 14u); // machine 1's of the archive's 41

    broker.kill();
    ASSERT_TRUE(runUntil(loop, [&] { return !feed.connected(); }));
    broker.start(); // empty
    ASSERT_TRUE(runUntil(loop, [&] {
        return feed.connected() && a->broker()->connection().connected() &&
               b->broker()->connection().connected();
    }));
    // The panels' start-up bound, and the archived sheets at their bounded rate.
    loop.runFor(std::chrono::milliseconds(800));
    EXPECT_EQ(seen("A"), beforeA);
    EXPECT_EQ(seen("B"), beforeB);
    EXPECT_EQ(errors.str(), "");
}

TEST_F(BrokerLineTest, AWrongPasswordIsRefusedClearlyAndTheDisplayKeepsRunning) {
    MosquittoBroker broker({"panel", kSecret, false});
    TempLine line;
    line.write("credentials.json", R"({"username": "panel", "password": "wrong-Guess-9"})");
    std::filesystem::permissions(line.path() / "credentials.json",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_write);
    line.write("line.json", R"({"mqttCredentials": "credentials.json", "mqttStartBoundMs": 300})");
    auto host = shownHost(line, broker.url(), "");
    // A loaded machine may lose a connection before the broker's answer is read; that is said
    // as a loss, never with a reason the broker did not give.
    const auto& notes = host->broker()->connection().notes();
    const auto refusal = [&] {
        return std::find_if(notes.begin(), notes.end(), [](const std::string& note) {
            return note.find("refused the connection") != std::string::npos;
        });
    };
    ASSERT_TRUE(runUntil(loop, [&] { return refusal() != notes.end(); }));
    EXPECT_NE(refusal()->find("Not authorized"), std::string::npos) << *refusal();
    for (const auto& note : notes)
        EXPECT_EQ(note.find("Unknown reason"), std::string::npos) << note;
    loop.runFor(std::chrono::milliseconds(1200)); // a retry, refused again: said once
    EXPECT_EQ(countOf(log(line), "refused the connection"), 1u) << log(line);

    host->perform(parseOperatorAction("press:2"));
    loop.runUntilIdle();
    EXPECT_EQ(host->control()->state().AngewaehlteSchicht, 2);
    const std::string output = host->describe().dump();
    for (const char* secret : {"wrong-Guess-9", kSecret}) {
        EXPECT_EQ(output.find(secret), std::string::npos);
        EXPECT_EQ(log(line).find(secret), std::string::npos);
    }
}

TEST_F(BrokerLineTest, ABrokersNoteKeepsTheErrorLogBelowTheSizeOfTheLine) {
    MosquittoBroker broker({"panel", kSecret, false});
    TempLine line;
    line.write("credentials.json", R"({"username": "panel", "password": "wrong-Guess-9"})");
    std::filesystem::permissions(line.path() / "credentials.json",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_write);
    line.write("line.json", R"({"mqttCredentials": "credentials.json", "mqttStartBoundMs": 300,
                                "errorLogMaxBytes": 4096})");
    const std::string earlier(4000, 'x');
    line.write("errors.log", earlier + "\n");
    auto host = shownHost(line, broker.url(), "");
    ASSERT_TRUE(runUntil(loop, [&] { return !host->broker()->connection().notes().empty(); }));
    EXPECT_LE(std::filesystem::file_size(line.path() / "errors.log"), 4096u);
    EXPECT_EQ(countOf(log(line), "refused the connection"), 1u);
    EXPECT_EQ(std::filesystem::file_size(line.path() / "errors.log.1"), earlier.size() + 1);
}

TEST_F(BrokerLineTest, TlsWithTheLinesCertificateAndCredentialsFromTheEnvironment) {
    MosquittoBroker broker({"panel", kSecret, true});
    TempLine line;
    line.write("line.json", "{\"mqttCa\": \"" + broker.caFile().string() + "\"}");
    ::setenv("ROTAVIST_MQTT_USERNAME", "panel", 1);
    ::setenv("ROTAVIST_MQTT_PASSWORD", kSecret, 1);
    auto host = shownHost(line, broker.url(), "A");
    BrokerSettings logger = parseBrokerUrl(broker.url());
    logger.clientId = "tls-logger";
    logger.caFile = broker.caFile();
    takeBrokerCredentialsFromEnvironment(logger);
    ::unsetenv("ROTAVIST_MQTT_USERNAME");
    ::unsetenv("ROTAVIST_MQTT_PASSWORD");
    EXPECT_TRUE(host->broker()->connection().connected());

    HeadlessEventLoop loggerLoop;
    BrokerConnection publisher(loggerLoop, logger);
    publisher.publish("plant/machine/VRX1/sheet/VRX1_1d", sampleSheet("VRX1_3d"));
    EXPECT_TRUE(
        runUntil(loop, [&] { return caption(*host, "DrehGesammt") == totalOfShiftThree(); }));
    EXPECT_EQ(host->describe().dump().find(kSecret), std::string::npos);
    EXPECT_EQ(log(line).find(kSecret), std::string::npos);

    // Without the CA the broker's certificate is not trusted.
    TempLine untrusting;
    untrusting.write("line.json", R"({"mqttStartBoundMs": 200})");
    auto refused = shownHost(untrusting, broker.url(), "B");
    loop.runFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(refused->broker()->connection().connected());
}

// Both addresses are refused by the constructor, before any control is created or shown. The
// second has no station but carries a user name, a password and a path, so the check of the
// address does not depend on a station being given.
TEST_F(BrokerLineTest, AStationWithoutABrokerIsALineError) {
    TempLine line;
    EXPECT_THROW(LineHost(onBroker(line.path(), "", "A"), loop), LineError);
    EXPECT_THROW(LineHost(onBroker(line.path(), "mqtt://u:p@h/x", ""), loop), LineError);
}

} // namespace
} // namespace rotavist::platform
