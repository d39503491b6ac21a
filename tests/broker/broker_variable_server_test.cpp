/*
 * Checks a variable server that lays values retained on the broker over those of an underlying
 * line server. Reads come from a cache that start() fills and the loop keeps current, and fall
 * back to the line for names the broker does not hold. Writes are published as retained JSON,
 * either under the shared prefix or, for a station's own variables, under that station's topics.
 * The tests look at both ends, through the server's reads and through a second client that records
 * what the broker sends. They also cover limits on names and notes, writes made offline, and a
 * broker that restarts empty.
 */
#include "rotavist/platform/variables/broker_variable_server.h"

#include "broker_test_support.h"
#include "rotavist/core/base/failure.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace rotavist::platform {
namespace {

using testing::MosquittoBroker;
using testing::Publisher;
using testing::runUntil;

// Two loops are at work: the panels under test run on the fixture's loop, while the logger and the
// map of seen topics run on the logger's own. A test has to run the loop of the side it is waiting
// for.
class BrokerVariableServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ROTAVIST_SKIP_UNLESS_BROKER();
        broker = std::make_unique<MosquittoBroker>();
        logger = std::make_unique<Publisher>(*broker);
        // What the broker holds, seen as another client sees it.
        logger->connection().subscribe(
            "plant/#", [this](const BrokerConnection::Message& m) { seen[m.topic] = m.payload; });
        // Waits until the subscription has been answered, so later publishes are sure to reach the
        // map.
        logger->connection().settle(std::chrono::seconds(5));
    }
    std::unique_ptr<BrokerConnection> connect(const std::string& id) {
        return std::make_unique<BrokerConnection>(loop, testing::settingsFor(*broker, id));
    }
    // Runs the logger's loop, because the callback that fills the map is delivered there. Gives
    // false if the topic is still absent or holds another payload when runUntil's ten seconds are
    // up.
    bool seenOnBroker(const std::string& topic, const std::string& payload) {
        return runUntil(logger->loop(), [&] {
            const auto found = seen.find(topic);
            return found != seen.end() && found->second == payload;
        });
    }

    HeadlessEventLoop loop;
    std::unique_ptr<MosquittoBroker> broker;
    std::unique_ptr<Publisher> logger;
    std::map<std::string, std::string> seen;
    // The variables beneath the broker's: read where the broker has no value, and also given the
    // server's writes.
    MemoryVariableServer line;
};

TEST_F(BrokerVariableServerTest, RetainedValuesOverTheLineAndNamesMatchWithoutCase) {
    // Payloads are JSON, so a text carries its own quotes while numbers and truth values stand
    // bare.
    logger->publish("plant/var/parameter<.maschinenbez_1>", "\"Filler 1\"");
    logger->publish("plant/var/Ch-1.param_client<.hinter_bde>", "true");
    // A slash separates levels in an MQTT topic, so one inside a name travels as %2F. The variable
    // is read below as "a/b".
    logger->publish("plant/var/a%2Fb", "3.5");
    logger->publish("plant/var/parameter<.broken>", "{not json");
    // The line has this name too, with another value, so reading "Filler 1" below proves that the
    // broker's value wins.
    line.set("parameter<.maschinenbez_1>", Value(std::string("M1")));
    line.set("parameter<.aufloesung>", Value(std::int16_t{1024}));

    auto panel = connect("panel");
    BrokerVariableServer server(*panel, line);
    EXPECT_TRUE(server.start(std::chrono::seconds(5)));

    EXPECT_EQ(server.ReadVariable("PARAMETER<.MaschinenBez_1>").toText(), "Filler 1");
    EXPECT_TRUE(server.ReadVariable("ch-1.param_client<.hinter_bde>").toBool());
    EXPECT_DOUBLE_EQ(server.ReadVariable("a/b").toDouble(), 3.5);
    EXPECT_EQ(server.ReadVariable("parameter<.aufloesung>").toInt32(), 1024); // the line's
    try {
        server.ReadVariable("parameter<.broken>");
        FAIL() << "a bad payload was read";
    } catch (const Failure& failure) {
        // A payload that cannot be parsed leaves the name as unknown as if it had never been
        // published, since the line has no value for it either. The reason is found only in the
        // panel's notes.
        EXPECT_EQ(failure.number(), MemoryVariableServer::kUnknownVariable);
    }
    ASSERT_FALSE(panel->notes().empty());
    EXPECT_NE(panel->notes().back().find("parameter<.broken>"), std::string::npos);

    // A later value reaches the cache on the loop.
    logger->publish("plant/var/parameter<.maschinenbez_1>", "\"Filler 2\"");
    // The cache changes only as the loop runs, so the read is repeated between turns until the new
    // value shows.
    EXPECT_TRUE(runUntil(loop, [&] {
        return server.ReadVariable("parameter<.maschinenbez_1>").toText() == "Filler 2";
    }));
}

TEST_F(BrokerVariableServerTest, StartUpWaitsForEveryRetainedValueOfALargeLine) {
    // More than a broker keeps in flight at once for a subscriber.
    for (int i = 0; i < 300; ++i)
        logger->connection().publish("plant/var/parameter<.value_" + std::to_string(i) + ">",
                                     std::to_string(i));
    // One wait after all 300 messages; the logger's own publish() would wait after each of them.
    logger->connection().settle(std::chrono::seconds(5));
    auto panel = connect("panel");
    BrokerVariableServer server(*panel, line);
    // The loop is not run between start() and the reads, so every value must be in the cache when
    // start() returns.
    ASSERT_TRUE(server.start(std::chrono::seconds(5)));
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(server.ReadVariable("parameter<.value_" + std::to_string(i) + ">").toInt32(), i);
}

TEST_F(BrokerVariableServerTest, AFloodOfNamesUnderThePrefixKeepsTheCacheAndTheNotesBounded) {
    auto panel = connect("panel");
    // Small limits make each of them reachable: five names kept, two refusals said by name, and a
    // summary of the rest after 200 ms.
    BrokerVariableServer server(*panel, line, {},
                                {.mostNames = 5,
                                 .mostRefusalsSaid = 2,
                                 .refusalSummaryInterval = std::chrono::milliseconds(200)});
    ASSERT_TRUE(server.start(std::chrono::seconds(5)));
    for (int i = 0; i < 1004; ++i)
        logger->connection().publish("plant/var/bad_" + std::to_string(i), "{not json");
    for (int i = 0; i < 7; ++i)
        logger->connection().publish("plant/var/good_" + std::to_string(i), std::to_string(i));
    logger->connection().settle(std::chrono::seconds(5));
    ASSERT_TRUE(runUntil(loop, [&] {
        return !panel->notes().empty() &&
               panel->notes().back().find("further names refused") != std::string::npos;
    }));
    const auto notes = panel->notes();
    // Two refusals by name, one note that the limit on names was reached, and one summary. The
    // note about the limit comes on top of the two refusals allowed.
    ASSERT_EQ(notes.size(), 4u) << ::testing::PrintToString(notes);
    EXPECT_NE(notes[0].find("'bad_0'"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("'bad_1'"), std::string::npos) << notes[1];
    EXPECT_NE(notes[2].find("more than 5 process variables; 'good_5'"), std::string::npos)
        << notes[2];
    // Of the 1,004 broken payloads two were named above, which leaves 1,002.
    EXPECT_EQ(notes[3], "1,002 further names refused");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(server.ReadVariable("good_" + std::to_string(i)).toInt32(), i);
    // good_0 to good_4 filled the five places, so good_5 was not kept, and the line does not know
    // it either.
    EXPECT_THROW(server.ReadVariable("good_5"), Failure);

    // A quiet minute says nothing more.
    loop.runFor(std::chrono::milliseconds(500));
    // The 500 ms cover two more summary intervals, and an interval without refusals adds no note.
    EXPECT_EQ(panel->notes().size(), 4u);
}

TEST_F(BrokerVariableServerTest, WritesArePublishedRetainedInTheCaseWritten) {
    auto panel = connect("panel");
    BrokerVariableServer server(*panel, line);
    server.start(std::chrono::seconds(5));
    server.WriteVariable("Ch-1.intern<.angewaehlteschicht>", Value(std::int16_t{4}));
    server.WriteVariable("tr1<.dateforarchive>", Value(std::string("21122602")));
    EXPECT_TRUE(seenOnBroker("plant/var/Ch-1.intern<.angewaehlteschicht>", "4"));
    EXPECT_TRUE(seenOnBroker("plant/var/tr1<.dateforarchive>", "\"21122602\""));
    // The topic keeps the case as written, while reading ignores it.
    EXPECT_EQ(server.ReadVariable("ch-1.intern<.ANGEWAEHLTESCHICHT>").toInt32(), 4);
    ASSERT_EQ(line.writes().size(), 2u); // logged with the line's variables

    // A panel started later reads them back.
    auto later = connect("later");
    // Empty, so the value read through the later panel can only have come from the broker.
    MemoryVariableServer otherLine;
    BrokerVariableServer other(*later, otherLine);
    ASSERT_TRUE(other.start(std::chrono::seconds(5)));
    EXPECT_EQ(other.ReadVariable("Ch-1.intern<.angewaehlteschicht>").toInt32(), 4);
}

TEST_F(BrokerVariableServerTest, AStationKeepsItsOwnSelection) {
    logger->publish("plant/var/Ch-1.param_client<.formatdatum>", "2"); // for every panel
    auto first = connect("a");
    auto second = connect("b");
    MemoryVariableServer secondLine;
    // The last argument names the station, whose own variables go under plant/station/A/var
    // instead of plant/var.
    BrokerVariableServer a(*first, line, "A");
    BrokerVariableServer b(*second, secondLine, "B");
    a.start(std::chrono::seconds(5));
    b.start(std::chrono::seconds(5));
    b.WriteVariable("Ch-1.intern<.angewaehlteschicht>", Value(std::int16_t{2}));
    a.WriteVariable("Ch-1.intern<.angewaehlteschicht>", Value(std::int16_t{5}));
    a.WriteVariable("parameter<.shared>", Value(std::string("x")));
    EXPECT_TRUE(seenOnBroker("plant/station/A/var/Ch-1.intern<.angewaehlteschicht>", "5"));
    EXPECT_TRUE(seenOnBroker("plant/var/parameter<.shared>", "\"x\""));
    // The selection must not appear under the shared prefix, where every panel would take it up.
    EXPECT_EQ(seen.count("plant/var/Ch-1.intern<.angewaehlteschicht>"), 0u);
    // The first panel wrote the shared variable after its selection and over the same connection.
    // By the time the second panel has it, a selection wrongly shared would have arrived as well.
    runUntil(loop, [&] {
        try {
            return b.ReadVariable("parameter<.shared>").toText() == "x";
        } catch (const Failure&) {
            // Reading throws until the value arrives, which here only means not yet.
            return false;
        }
    });

    EXPECT_EQ(b.ReadVariable("Ch-1.intern<.angewaehlteschicht>").toInt32(), 2);
    EXPECT_EQ(a.ReadVariable("Ch-1.intern<.angewaehlteschicht>").toInt32(), 5);
    EXPECT_EQ(b.ReadVariable("Ch-1.param_client<.formatdatum>").toInt32(), 2);
    // Station variables are recognised without regard to case too.
    EXPECT_TRUE(a.isStationVariable("TR1<.DateForArchive>"));
    EXPECT_FALSE(a.isStationVariable("parameter<.maschinenanzahl>"));
}

TEST_F(BrokerVariableServerTest, AWriteWhileTheBrokerIsGoneIsPublishedWhenItIsBack) {
    auto panel = connect("panel");
    BrokerVariableServer server(*panel, line);
    server.start(std::chrono::seconds(5));
    logger.reset();
    broker->stop();
    ASSERT_TRUE(runUntil(loop, [&] { return !panel->connected(); }));
    // Two writes while offline: only the later one may be what the broker holds in the end.
    server.WriteVariable("tr1<.dateforarchive>", Value(std::string("first")));
    server.WriteVariable("tr1<.dateforarchive>", Value(std::string("last")));
    // The panel's own write can be read at once, without the broker's answer.
    EXPECT_EQ(server.ReadVariable("tr1<.dateforarchive>").toText(), "last");
    broker->start();
    ASSERT_TRUE(runUntil(loop, [&] { return panel->connected(); }));

    // Forgets what was seen before the stop, so a match below comes from the restarted broker.
    seen.clear();
    logger = std::make_unique<Publisher>(*broker);
    logger->connection().subscribe(
        "plant/#", [this](const BrokerConnection::Message& m) { seen[m.topic] = m.payload; });
    EXPECT_TRUE(seenOnBroker("plant/var/tr1<.dateforarchive>", "\"last\""));
}

TEST(BrokerVariableServerRestartTest, APanelGivesABrokerThatLostItsStateItsOwnLastWrites) {
    ROTAVIST_SKIP_UNLESS_BROKER();
    MosquittoBroker broker({"", "", false, false}); // without persistence
    HeadlessEventLoop loop;
    // Returns the connection along with the server built on it, since both must stay alive. The
    // server is the pair's second member and is destroyed first.
    const auto panel = [&](const std::string& id, MemoryVariableServer& line,
                           const std::string& station) {
        auto connection =
            std::make_unique<BrokerConnection>(loop, testing::settingsFor(broker, id));
        auto server = std::make_unique<BrokerVariableServer>(*connection, line, station);
        server->start(std::chrono::milliseconds(300));
        return std::make_pair(std::move(connection), std::move(server));
    };
    MemoryVariableServer lineA;
    MemoryVariableServer lineB;
    auto [connectionA, a] = panel("a", lineA, "A");
    auto [connectionB, b] = panel("b", lineB, "B");
    a->WriteVariable("Ch-1.intern<.angewaehlteschicht>", Value(std::int16_t{3}));
    a->WriteVariable("parameter<.only_a>", Value(std::int16_t{7}));
    a->WriteVariable("parameter<.both>", Value(std::int16_t{1}));
    // Waiting here fixes the order at the broker: this 1 arrives before the other panel's 2.
    ASSERT_TRUE(connectionA->settle(std::chrono::seconds(5)));
    b->WriteVariable("parameter<.both>", Value(std::int16_t{2})); // the last write
    ASSERT_TRUE(connectionB->settle(std::chrono::seconds(5)));
    // The first panel must have learned of the later value before the broker goes, or it would
    // still hold its own 1 as the current one.
    ASSERT_TRUE(runUntil(loop, [&] { return a->ReadVariable("parameter<.both>").toInt32() == 2; }));

    broker.kill();
    ASSERT_TRUE(
        runUntil(loop, [&] { return !connectionA->connected() && !connectionB->connected(); }));
    broker.start();
    ASSERT_TRUE(
        runUntil(loop, [&] { return connectionA->connected() && connectionB->connected(); }));
    // The panels were started with a bound of 300 ms; 800 ms leave them time to send their last
    // writes again.
    loop.runFor(std::chrono::milliseconds(800)); // past the start-up bound

    // A new panel with an empty line, given station A's name: what it reads can only be what the
    // others gave back to the broker, including that station's own selection.
    MemoryVariableServer lineC;
    auto [connectionC, c] = panel("c", lineC, "A");
    EXPECT_EQ(c->ReadVariable("Ch-1.intern<.angewaehlteschicht>").toInt32(), 3);
    EXPECT_EQ(c->ReadVariable("parameter<.only_a>").toInt32(), 7);
    EXPECT_EQ(c->ReadVariable("parameter<.both>").toInt32(), 2);
    // A's older value of the shared variable was not sent over B's later one.
    EXPECT_EQ(a->ReadVariable("parameter<.both>").toInt32(), 2);
}

} // namespace
} // namespace rotavist::platform
