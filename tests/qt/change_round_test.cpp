// A sheet's change on Qt's loop: told to its reader, and painted, in the round of the loop that
// read the change, yet with the safety of an event delivered later: one event for what changed
// before it, none after Close, nothing destroyed while it runs.
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"
#include "rotavist_widget_fixture.h"
#include "support/counting_sink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace rotavist::qt::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using rotavist::testing::CountingSink;

constexpr std::int32_t kInterval = 5000;

// Runs Qt's loop one round at a time until a round has told a file's change (or 10 s passed),
// and returns with that round done: what the round did not do is left for later rounds.
bool runRoundsUntilAChangeIsTold(QtEventLoop& loop) {
    bool told = false;
    bool tooLate = false;
    QObject context;
    QObject::connect(&loop, &QtEventLoop::fileChangeDelivered, &context, [&] { told = true; });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &context, [&] { tooLate = true; });
    deadline.start(10s);
    while (!told && !tooLate)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return told;
}

using Object = platform::SheetDataAcquisition;

class SheetChangeOnQtsLoop : public ::testing::Test {
protected:
    SheetChangeOnQtsLoop() { fs::create_directories(locations.dataDir); }

    std::unique_ptr<Object> open(CountingSink& sink) {
        // Settled at once: these sheets are replaced by a rename, whole.
        auto object = std::make_unique<Object>(loop, locations, rotavist::testing::shared(sink),
                                               platform::SheetReading{0ms}, sheets);
        object->Open("VRX1_3d!A1", 0, kInterval);
        return object;
    }

    static double figure(Object& object) {
        Value data;
        object.ReadRange(0, data, -1, 1, 0);
        return data.at(0, 0).toDouble();
    }

    void replaceSheet(int figure) { replaceFile(sheet, std::to_string(figure) + "\n"); }

    QApplication& app = application();
    TemporaryDirectory directory;
    platform::SheetLocations locations{directory.path() / "data", directory.path() / "archive"};
    fs::path sheet = locations.dataDir / "VRX1_3d.csv";
    std::shared_ptr<platform::SharedSheets> sheets = std::make_shared<platform::SharedSheets>();
    QtEventLoop loop;
};

TEST_F(SheetChangeOnQtsLoop, TheChangeIsToldInTheRoundThatReadIt) {
    replaceSheet(1);
    CountingSink sink;
    const auto object = open(sink);
    loop.runUntilIdle();
    ASSERT_EQ(sink.events, 1);

    double seen = 0;
    sink.onEvent = [&] { seen = figure(*object); };
    replaceSheet(2);
    ASSERT_TRUE(runRoundsUntilAChangeIsTold(loop));
    EXPECT_EQ(sink.events, 2) << "told in the round that read the change";
    EXPECT_EQ(seen, 2);
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 2);
}

// Two objects on one sheet each hear once of several renames the loop reads together.
TEST_F(SheetChangeOnQtsLoop, ChangesReadTogetherGiveEachObjectOneEvent) {
    replaceSheet(1);
    CountingSink firstSink;
    CountingSink secondSink;
    const auto first = open(firstSink);
    const auto second = open(secondSink);
    loop.runUntilIdle();
    ASSERT_EQ(firstSink.events, 1);
    ASSERT_EQ(secondSink.events, 1);

    for (int i = 2; i <= 4; ++i)
        replaceSheet(i);
    ASSERT_TRUE(runRoundsUntilAChangeIsTold(loop));
    loop.runUntilIdle();
    EXPECT_EQ(firstSink.events, 2);
    EXPECT_EQ(secondSink.events, 2);
    EXPECT_EQ(figure(*first), 4);
    EXPECT_EQ(figure(*second), 4);
}

// What the control may do to the objects inside an object's own event, and the events the
// object (`own`) and another on the same sheet opened after it (`other`) get for the change,
// then for one more change.
struct InsideItsEvent {
    const char* name;
    std::function<void(std::unique_ptr<Object>& own, std::unique_ptr<Object>& other)> act;
    long ownEvents;   // after the change: the change's, and a reopening's
    long otherEvents; // after the change
    long ownAfterNext;
};

TEST_F(SheetChangeOnQtsLoop, AnObjectMayBeClosedReopenedOrReleasedInsideItsOwnEvent) {
    const InsideItsEvent cases[] = {
        {"closed", [](auto& own, auto&) { own->Close(); }, 1, 1, 1},
        {"closed and opened again",
         [](auto& own, auto&) {
             own->Close();
             own->Open("VRX1_3d!A1", 0, kInterval);
         },
         2, 1, 3},
        {"released", [](auto& own, auto&) { own.reset(); }, 1, 1, 1},
        {"closing the other", [](auto&, auto& other) { other->Close(); }, 1, 0, 2},
        {"releasing the other", [](auto&, auto& other) { other.reset(); }, 1, 0, 2},
    };
    for (const auto& inside : cases) {
        SCOPED_TRACE(inside.name);
        replaceSheet(1);
        CountingSink ownSink;
        CountingSink otherSink;
        auto own = open(ownSink);
        auto other = open(otherSink);
        loop.runUntilIdle();
        ownSink.events = 0;
        otherSink.events = 0;

        bool acted = false;
        ownSink.onEvent = [&] {
            if (!std::exchange(acted, true))
                inside.act(own, other);
        };
        replaceSheet(2);
        ASSERT_TRUE(runRoundsUntilAChangeIsTold(loop));
        loop.runUntilIdle();
        EXPECT_EQ(ownSink.events, inside.ownEvents);
        EXPECT_EQ(otherSink.events, inside.otherEvents);

        replaceSheet(3);
        ASSERT_TRUE(runRoundsUntilAChangeIsTold(loop));
        loop.runUntilIdle();
        EXPECT_EQ(ownSink.events, inside.ownAfterNext) << "none after Close";
        if (own && inside.ownAfterNext > inside.ownEvents) {
            EXPECT_EQ(figure(*own), 3);
        }
    }
}

using ChangePaintedInItsRound = RotavistWidgetFixture;

void runEventsFor(std::chrono::milliseconds duration) {
    QEventLoop events;
    QTimer::singleShot(duration, &events, &QEventLoop::quit);
    events.exec();
}

TEST_F(ChangePaintedInItsRound, ARenamedSheetIsPaintedInTheRoundThatReadIt) {
    writeShift(1, {"01:00:00", "03:00:00"});
    start();
    ASSERT_EQ(runOf(painted(), kBarRow1Y, kCyan, 540).last, 727);
    runEventsFor(40ms); // a frame since the last paint: the change is painted at once
    const int before = recorder.paints;

    replaceFile(line.sheet("VRX1_1d"), productionSheet("2026-12-22", {"03:00:00", "01:00:00"}));
    ASSERT_TRUE(runRoundsUntilAChangeIsTold(loop));
    EXPECT_EQ(recorder.paints, before + 1) << "one paint, in the round that read the change";
    EXPECT_EQ(runOf(painted(), kBarRow1Y, kCyan, 540).last, 1085);
}

// Renames faster than frames: at most one paint a frame, and the last sheet is what is shown.
TEST_F(ChangePaintedInItsRound, AStormOfRenamesIsPaintedAtFrameRateWithTheLastSheetShown) {
    writeShift(1, {"01:00:00", "03:00:00"});
    start();
    const int before = recorder.paints;
    QElapsedTimer storm;
    storm.start();
    constexpr int kRenames = 40;
    for (int i = 0; i < kRenames; ++i) {
        const bool last = i == kRenames - 1;
        replaceFile(
            line.sheet("VRX1_1d"),
            productionSheet("2026-12-22", last ? std::vector<std::string>{"03:00:00", "01:00:00"}
                                               : std::vector<std::string>{"02:00:00", "02:00:00"}));
        ASSERT_TRUE(runRoundsUntilAChangeIsTold(loop));
    }
    settle();
    const int paints = recorder.paints - before;
    const int frames = static_cast<int>(storm.nsecsElapsed() / 16'666'667) + 1;
    EXPECT_LE(paints, frames + 1) << "at most one paint a frame";
    EXPECT_LT(paints, kRenames);
    EXPECT_EQ(runOf(painted(), kBarRow1Y, kCyan, 540).last, 1085);
}

} // namespace
} // namespace rotavist::qt::testing
