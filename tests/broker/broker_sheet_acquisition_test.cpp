/*
 * Runs the sheet data-acquisition object against a real Mosquitto broker and counts the events
 * that reach its sink. A logger with a loop of its own publishes sheets, while the object under
 * test subscribes through a panel connection on the fixture's loop, so nothing reaches the object
 * until a test runs that loop. The tests therefore publish, run the loop until the event count
 * moves, and then read the range, taking either its cells or the number of the failure. The cases
 * cover a sheet that is present, missing, cleared, unreadable, too large, published again or
 * delayed by an absent broker, and what Open and Close permit.
 */
#include "rotavist/platform/acquisition/broker_sheet_source.h"
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"

#include "broker_test_support.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/platform/acquisition/sheet.h"
#include "support/counting_sink.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using testing::CountingSink;
using testing::MosquittoBroker;
using testing::Publisher;
using testing::runUntil;

// The text before the "!" picks the topic below, and D13-E22 picks the cells: columns 4 to 5 and
// rows 13 to 22. That is the range({4, 13, 5, 22}) the tests compare with, two columns by ten
// rows.
const std::string kLink = "VRX1_1d!D13-E22";
const std::string kTopic = "plant/machine/VRX1/sheet/VRX1_1d";

std::string sampleSheet(const std::string& name = "VRX1_1d") {
    return testing::readFile(std::filesystem::path(ROTAVIST_SAMPLE_DIR) / "data" / (name + ".csv"));
}

// Lets a Failure pass to the caller; the two helpers below turn it into a value that can be
// compared.
Value readRange(DataAcquisitionObject& object, int index = 0) {
    Value data;
    object.ReadRange(index, data, -1, 1, 0);
    return data;
}

// Gives an empty text when the read succeeds, so searching it for an expected phrase then finds
// nothing and the expectation fails.
std::string readFailureText(DataAcquisitionObject& object) {
    try {
        readRange(object);
    } catch (const Failure& failure) {
        return failure.description();
    }
    return {};
}

// Gives 0 when the read succeeds, so comparing with 0 both performs the read and checks that it
// worked.
std::int32_t readFailure(DataAcquisitionObject& object) {
    try {
        readRange(object);
    } catch (const Failure& failure) {
        return failure.number();
    }
    return 0;
}

// The line's data-acquisition object on the panel's broker; refusals are noted through the
// connection where there are no diagnostics.
SheetDataAcquisition
onBroker(EventLoop& loop, BrokerConnection& broker, CountingSink& sink,
         SheetDiagnostics* diagnostics = nullptr,
         std::chrono::milliseconds bound = BrokerSheetSource::kDefaultRetainedBound) {
    // The third argument of the source is true exactly when there are no diagnostics, so a refusal
    // is reported in one place and not in both.
    return SheetDataAcquisition(
        loop, std::make_unique<BrokerSheetSource>(loop, broker, diagnostics == nullptr, bound),
        rotavist::testing::shared(sink), diagnostics);
}

// Gives each test its own broker, a logger and a connected panel. The objects under test are
// locals of the test bodies, so they are gone before the sink, the panel and the loop they were
// built with.
class BrokerSheetAcquisitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ROTAVIST_SKIP_UNLESS_BROKER();
        broker = std::make_unique<MosquittoBroker>();
        logger = std::make_unique<Publisher>(*broker);
        panel = std::make_unique<BrokerConnection>(loop, testing::settingsFor(*broker, "panel"));
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on a
        // connected panel.
        ASSERT_TRUE(runUntil(loop, [this] { return panel->connected(); }));
    }

    // Members are destroyed in reverse order, so the panel goes before the broker it talks to, and
    // both go before the loop the panel was built on.
    HeadlessEventLoop loop;
    std::unique_ptr<MosquittoBroker> broker;
    std::unique_ptr<Publisher> logger;
    std::unique_ptr<BrokerConnection> panel;
    CountingSink sink;
};

TEST_F(BrokerSheetAcquisitionTest, ARetainedSheetIsAnnouncedOnceAfterOpenNeverInsideIt) {
    logger->publish(kTopic, sampleSheet());
    SheetDataAcquisition object = onBroker(loop, *panel, sink);
    object.Open(kLink, 0, 5000);
    // The sheet is already retained, yet the event must wait for the loop: a caller still inside
    // Open is not called back.
    EXPECT_EQ(sink.events, 0);
    EXPECT_EQ(object.sheetFile(), kTopic);

    loop.runUntilIdle(); // waits for the broker's answer
    EXPECT_EQ(sink.events, 1);
    // The same text parsed directly, without the broker, gives the figures to expect.
    const Value expected = Sheet::parse(sampleSheet(), "file").range({4, 13, 5, 22});
    const Value cells = readRange(object);
    ASSERT_EQ(cells.columns(), 2);
    ASSERT_EQ(cells.rows(), 10);
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(cells.at(1, row).toText(), expected.at(1, row).toText()) << row;

    loop.runFor(std::chrono::milliseconds(700)); // past the bound: no second event
    EXPECT_EQ(sink.events, 1);
}

TEST_F(BrokerSheetAcquisitionTest, AMissingSheetIsAnnouncedOnceAfterTheBoundAndFailsToRead) {
    SheetDataAcquisition object =
        onBroker(loop, *panel, sink, nullptr, std::chrono::milliseconds(100));
    object.Open(kLink, 0, 5000);
    // Nothing is retained on the topic, so the one event counted below comes from the 100 ms bound
    // running out and not from a message.
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 1);
    EXPECT_EQ(readFailure(object), err::kFileNotFound);
    loop.runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(sink.events, 1);

    // It appears later: announced, and read.
    logger->publish(kTopic, sampleSheet());
    ASSERT_TRUE(runUntil(loop, [this] { return sink.events == 2; }));
    EXPECT_EQ(readFailure(object), 0);

    // Cleared: the figures go.
    logger->publish(kTopic, "");
    // An empty retained payload removes the topic's retained message in MQTT. The object treats it
    // as a change: a third event, after which reading fails as it did before the sheet appeared.
    ASSERT_TRUE(runUntil(loop, [this] { return sink.events == 3; }));
    EXPECT_EQ(readFailure(object), err::kFileNotFound);
}

TEST_F(BrokerSheetAcquisitionTest, ASheetChosenWhileTheBrokerIsAwayWaitsForItNotMissing) {
    logger->publish(kTopic, sampleSheet());
    logger.reset();
    broker->stop(); // the sheet is kept in its persistence
    // The panel must have noticed the loss before Open, or the object would start on a connection
    // still taken to be up and another case would be tested.
    ASSERT_TRUE(runUntil(loop, [this] { return !panel->connected(); }));
    SheetDataAcquisition object =
        onBroker(loop, *panel, sink, nullptr, std::chrono::milliseconds(100));
    object.Open(kLink, 0, 5000);
    loop.runUntilIdle();
    ASSERT_EQ(sink.events, 1);
    EXPECT_EQ(readFailure(object), err::kFileNotFound); // the figures are hidden...
    EXPECT_NE(readFailureText(object).find("is waiting for the broker mqtt://"), std::string::npos)
        << readFailureText(object); // ...but it is not said to be missing
    // Three times the 100 ms bound passes without a second event: the bound does not run while the
    // broker is away.
    loop.runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(sink.events, 1);

    // Back: the bound runs from the broker's taking the subscription, which brings the sheet.
    broker->start();
    ASSERT_TRUE(runUntil(loop, [this] { return sink.events == 2; }));
    EXPECT_EQ(readFailure(object), 0);
}

TEST_F(BrokerSheetAcquisitionTest, NothingArrivesAfterClose) {
    SheetDataAcquisition object =
        onBroker(loop, *panel, sink, nullptr, std::chrono::milliseconds(100));
    object.Open(kLink, 0, 5000);
    // The loop has not run since Open, so Close has to cancel both the announcement still to come
    // and the subscription. The 300 ms below outlast the bound and give the published sheet time
    // to arrive if either were left.
    object.Close(); // before its first event
    logger->publish(kTopic, sampleSheet());
    loop.runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(sink.events, 0);
    // Once closed, the object refuses a second Close as well as a read.
    EXPECT_THROW(object.Close(), Failure);
    EXPECT_THROW(readRange(object), Failure);
}

TEST_F(BrokerSheetAcquisitionTest, GarbageAndHugePayloadsAreRefusedAndSaidOnce) {
    // Over MQTT 3.1.1 the broker sends a payload however large: it is refused by its length.
    auto settings = testing::settingsFor(*broker, "old-panel");
    // With MQTT 5 the broker would hold back the larger payload itself, as a later test shows, and
    // the panel's own check of the length would not be reached.
    settings.mqtt5 = false;
    BrokerConnection oldPanel(loop, settings);
    ASSERT_TRUE(runUntil(loop, [&] { return oldPanel.connected(); }));
    SheetDataAcquisition object =
        onBroker(loop, oldPanel, sink, nullptr, std::chrono::milliseconds(100));
    object.Open(kLink, 0, 5000);
    loop.runUntilIdle();
    struct Case {
        const char* what;
        std::string payload;
        const char* said;
    };
    const Case cases[] = {
        {"unclosed quote", "a,\"b\n\x01\x02\xff,\"", "quote"},
        {"10 MB", std::string(10 * 1024 * 1024, 'x'), "8 MiB"},
    };
    // Counted after the missing sheet has been announced, so each case below must add exactly one
    // event to it.
    long events = sink.events;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto notes = oldPanel.notes().size();
        logger->publish(kTopic, c.payload);
        ASSERT_TRUE(runUntil(loop, [&] { return sink.events == events + 1; }));
        events = sink.events;
        EXPECT_EQ(readFailure(object), err::kInvalidProcedureCall);
        // One refused payload adds exactly one note, even though the range has also been read
        // since and failed.
        ASSERT_EQ(oldPanel.notes().size(), notes + 1) << ::testing::PrintToString(oldPanel.notes());
        EXPECT_NE(oldPanel.notes().back().find(c.said), std::string::npos)
            << oldPanel.notes().back();
    }
    // A good sheet afterwards is read again.
    logger->publish(kTopic, sampleSheet());
    ASSERT_TRUE(runUntil(loop, [&] { return sink.events == events + 1; }));
    EXPECT_EQ(readFailure(object), 0);
}

TEST_F(BrokerSheetAcquisitionTest, ASheetWithALongHistoryBelowItsRangesIsShownAsItsFileWouldBe) {
    // A logger's history below row 22: more lines than a sheet read whole may have, nearly
    // 8 MiB.
    std::string sheet = sampleSheet();
    // The added line is 12 bytes long, so testing the size plus 12 leaves the finished sheet still
    // under the limit.
    while (sheet.size() + 12 < Sheet::kLargestFile)
        sheet += "1,2.5,3,4,5\n";
    // A bound a loaded machine's 8 MiB publish cannot outlast: the sheet, not its absence, is
    // what is shown.
    SheetDataAcquisition object = onBroker(loop, *panel, sink, nullptr, std::chrono::seconds(5));
    object.Open(kLink, 0, 5000);
    logger->publish(kTopic, sheet);
    ASSERT_TRUE(runUntil(loop, [this] { return sink.events == 1; }));
    ASSERT_EQ(readFailure(object), 0);
    const Value shown = readRange(object);
    // The short sample is enough to compare with: the added lines come after its own and leave
    // rows 13 to 22 as they were.
    EXPECT_TRUE(shown == Sheet::parse(sampleSheet(), "sample").range(CellRange{4, 13, 5, 22}));
}

// A sheet published again is told when what is read of it may differ: its rows up to the last
// one the ranges ask for, or its length. Lines past them cannot change what is shown.
TEST_F(BrokerSheetAcquisitionTest, ASheetPublishedAgainIsToldWhenWhatIsReadOfItChanged) {
    const std::string sheet = sampleSheet() + "log,1,ok\n";
    std::string otherHistory = sheet;
    // The text ends in "ok" and a newline, so the two characters from size - 3 are the "ok".
    // Replacing them with "no" keeps the length and changes only a line below the ranges.
    otherHistory.replace(otherHistory.size() - 3, 2, "no");
    std::string otherFigure = sheet;
    // Also keeps the length, but changes a figure. If the sample no longer held this time, find
    // would give npos and replace would throw.
    otherFigure.replace(otherFigure.find("00:30:08"), 8, "00:31:08");
    SheetDataAcquisition object = onBroker(loop, *panel, sink);
    object.Open(kLink, 0, 5000);
    // Shows that no event came without waiting a fixed time. The marker follows the sheet over the
    // same two connections, so once it arrives the sheet has been handled, told or not.
    std::string marker;
    panel->subscribe("plant/marker",
                     [&](const BrokerConnection::Message& m) { marker = m.payload; });
    struct Case {
        const char* what;
        std::string sheet;
        bool told;
    };
    // The order matters, since a sheet is compared with the one published before it.
    const std::vector<Case> cases = {
        {"the first", sheet, true},
        {"the same", sheet, false},
        {"another history of the same length", otherHistory, false},
        {"a longer history", sheet + "log,2,ok\n", true},
        {"another figure", otherFigure, true},
    };
    for (const auto& [what, text, told] : cases) {
        SCOPED_TRACE(what);
        const int before = sink.events;
        logger->publish(kTopic, text);
        logger->publish("plant/marker", what); // delivered after the sheet
        ASSERT_TRUE(runUntil(loop, [&] { return marker == what; }));
        // The event can follow the message in a later turn of the loop, so what is pending is run
        // before counting.
        loop.runUntilIdle();
        EXPECT_EQ(sink.events, before + (told ? 1 : 0));
    }
    EXPECT_TRUE(readRange(object) == Sheet::parse(otherFigure, "sheet").range({4, 13, 5, 22}));
}

TEST_F(BrokerSheetAcquisitionTest, AnMqtt5BrokerDoesNotSendASheetLargerThanThePanelTakes) {
    SheetDataAcquisition object =
        onBroker(loop, *panel, sink, nullptr, std::chrono::milliseconds(100));
    object.Open(kLink, 0, 5000);
    logger->publish(kTopic, sampleSheet());
    ASSERT_TRUE(runUntil(loop, [this] { return sink.events == 1; }));
    // The payload alone is one byte over the limit, so the packet exceeds it whatever its header
    // adds. An MQTT 5 client can tell the broker the largest packet it accepts, and the broker
    // then discards larger ones instead of sending them.
    logger->publish(kTopic, std::string(BrokerConnection::kLargestPacket + 1, 'x'));
    loop.runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(sink.events, 1); // dropped by the broker: the last sheet stays
    EXPECT_EQ(readFailure(object), 0);
    logger->publish(kTopic, "A,B\n1,2\n");
    // The connection and the subscription outlived the dropped message: a small sheet still
    // arrives.
    ASSERT_TRUE(runUntil(loop, [this] { return sink.events == 2; }));
}

TEST_F(BrokerSheetAcquisitionTest, TheLinesDiagnosticsSayWhyASheetCannotBeRead) {
    std::vector<std::string> logged;
    SheetDiagnostics diagnostics(
        {}, [&](const SheetDiagnostic& d, bool) { logged.push_back(d.source + ": " + d.text); });
    {
        // The block ends the object's life before the last check, while the diagnostics it points
        // to live on outside.
        SheetDataAcquisition object =
            onBroker(loop, *panel, sink, &diagnostics, std::chrono::milliseconds(100));
        object.Open(kLink, 0, 5000);
        loop.runUntilIdle();
        ASSERT_EQ(diagnostics.current().size(), 1u); // nothing retained
        EXPECT_EQ(diagnostics.current()[0].number, err::kFileNotFound);
        EXPECT_NE(diagnostics.current()[0].text.find("not found on the broker"), std::string::npos);

        logger->publish(kTopic, "a,\"b\n");
        ASSERT_TRUE(runUntil(loop, [this] { return sink.events == 2; }));
        // Still one entry: the unreadable sheet replaces the report of the missing one and is not
        // added to it.
        ASSERT_EQ(diagnostics.current().size(), 1u);
        EXPECT_EQ(diagnostics.current()[0].number, err::kInvalidProcedureCall);
        EXPECT_TRUE(panel->notes().empty()); // said through the diagnostics instead

        logger->publish(kTopic, sampleSheet());
        ASSERT_TRUE(runUntil(loop, [this] { return sink.events == 3; }));
        EXPECT_TRUE(diagnostics.current().empty());
        EXPECT_EQ(logged.size(), 3u);
    }
    EXPECT_TRUE(diagnostics.current().empty());
}

TEST_F(BrokerSheetAcquisitionTest, TwoObjectsOnOneSheetAndAnArchivedShiftEachGetTheirs) {
    logger->publish(kTopic, sampleSheet());
    logger->publish("plant/machine/VRX1/archive/dM1_261217_01", sampleSheet("VRX1_2d"));
    CountingSink shiftSink;
    CountingSink archiveSink;
    SheetDataAcquisition shift = onBroker(loop, *panel, shiftSink);
    SheetDataAcquisition data = onBroker(loop, *panel, sink);
    SheetDataAcquisition archive = onBroker(loop, *panel, archiveSink);
    // Opened and answered first, so the second object joins a topic already subscribed and must
    // still be given the sheet.
    shift.Open("VRX1_1d!B7,B8-C8", 0, 5000);
    loop.runUntilIdle();
    data.Open(kLink, 0, 5000);
    // The name in brackets after VRX1_F leads to the machine's archive topic instead of its sheet
    // topic.
    archive.Open("VRX1_F(dM1_261217_01)!B7", 0, 5000);
    loop.runUntilIdle();
    EXPECT_EQ(shiftSink.events, 1);
    EXPECT_EQ(sink.events, 1);
    EXPECT_EQ(archiveSink.events, 1);
    EXPECT_EQ(archive.sheetFile(), "plant/machine/VRX1/archive/dM1_261217_01");
    EXPECT_EQ(readFailure(data), 0);
    EXPECT_EQ(readRange(archive).at(0, 0).kind(), Value::Kind::Date);

    // Closing one leaves the other subscribed.
    shift.Close();
    // Another sheet's content, so the object still open has a change to announce, while the closed
    // one stays at its single event.
    logger->publish(kTopic, sampleSheet("VRX1_3d"));
    ASSERT_TRUE(runUntil(loop, [this] { return sink.events == 2; }));
    EXPECT_EQ(shiftSink.events, 1);
}

TEST_F(BrokerSheetAcquisitionTest, MalformedLinksAreRefusedAtOpen) {
    SheetDataAcquisition object = onBroker(loop, *panel, sink);
    // In order: no range at all, a path in the sheet name, a path in the archive name, and row 0,
    // where rows count from 1.
    for (const char* link : {"VRX1_1d", "../x!B7", "VRX1_F(../x)!B7", "VRX1_1d!B0"}) {
        SCOPED_TRACE(link);
        EXPECT_THROW(object.Open(link, 0, 5000), Failure);
    }
    // The refused links left the object closed, so a good link still opens it. Only then is
    // another Open refused.
    object.Open(kLink, 0, 5000);
    EXPECT_THROW(object.Open(kLink, 0, 5000), Failure);
}

} // namespace
} // namespace rotavist::platform
