#include "rotavist/qt/paint_schedule.h"
#include "rotavist_widget_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <QPaintEvent>
#include <QWidget>

#include <chrono>
#include <memory>

namespace rotavist::qt::testing {
namespace {

using namespace std::chrono_literals;
using PaintSchedule = RotavistWidgetFixture;

// Runs Qt's events without waiting for the loop to be idle, as a window does between changes.
void runEventsFor(std::chrono::milliseconds duration) {
    QEventLoop events;
    QTimer::singleShot(duration, &events, &QEventLoop::quit);
    events.exec();
}

void runPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The frames of 60 Hz that fit in the time, rounded up.
int framesIn(const QElapsedTimer& elapsed) {
    return static_cast<int>(elapsed.nsecsElapsed() / 16'666'667) + 1;
}

TEST_F(PaintSchedule, ChangesArrivingFasterThanFramesAreCoalescedAndTheLastIsPainted) {
    writeShift(1, {"01:00:00", "03:00:00"});
    writeShift(2, {"02:00:00"});
    writeShift(3, {"03:00:00", "01:00:00"}, "2026-12-20");
    start();
    const int before = recorder.paints;
    QElapsedTimer burst;
    burst.start();
    constexpr int kPresses = 30;
    for (int i = 0; i < kPresses; ++i) {
        widget->pressKey(i % 2 == 0 ? Qt::Key_2 : Qt::Key_3);
        runPendingEvents(); // each press's sheet read and its changes, without waiting
    }
    // The last press (key 3) waits for its frame at most.
    settle();
    const int paints = recorder.paints - before;
    EXPECT_LE(paints, framesIn(burst) + 1) << "at most one paint a frame";
    EXPECT_LT(paints, kPresses);

    const QImage frame = painted();
    EXPECT_EQ(runOf(frame, kBarRow1Y, kCyan, 540).last, 1085) << "shift 3's row 1: 3 of 4 h";
    EXPECT_EQ(pixel(frame, keyLeft(3) + 4, kKeyTop + 4), kTealPressed);
    EXPECT_EQ(pixel(frame, keyLeft(2) + 4, kKeyTop + 4), kTeal);
}

TEST_F(PaintSchedule, AChangeAFrameAfterTheLastPaintIsPaintedAtOnce) {
    writeShift(1, {"01:00:00", "03:00:00"});
    writeShift(3, {"03:00:00", "01:00:00"}, "2026-12-20");
    start();
    runEventsFor(std::chrono::milliseconds(40));
    const int before = recorder.paints;
    widget->pressKey(Qt::Key_3);
    runPendingEvents(); // no time for a frame timer to run
    EXPECT_GT(recorder.paints, before);
    EXPECT_EQ(pixel(painted(), keyLeft(3) + 4, kKeyTop + 4), kTealPressed);
}

TEST_F(PaintSchedule, AChangeWaitingForItsFrameIsPaintedWhenTheLoopRunsUntilIdle) {
    writeShift(1, {"01:00:00", "03:00:00"});
    writeShift(3, {"03:00:00", "01:00:00"}, "2026-12-20");
    start();
    widget->pressKey(Qt::Key_3); // within a frame of the start's paint
    settle();
    const QImage frame = painted();
    EXPECT_EQ(runOf(frame, kBarRow1Y, kCyan, 540).last, 1085);
    EXPECT_EQ(pixel(frame, keyLeft(3) + 4, kKeyTop + 4), kTealPressed);
}

// A plain widget that counts its paints and tells its schedule of them.
class CountingWidget : public QWidget {
public:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        region += event->region();
        if (schedule != nullptr)
            schedule->painted();
    }

    qt::PaintSchedule* schedule = nullptr;
    int paints = 0;
    QRegion region;
};

// The widget painted through a schedule on Qt's loop.
class PaintScheduleOnQtsLoop : public ::testing::Test {
protected:
    PaintScheduleOnQtsLoop() {
        widget.schedule = schedule.get();
        widget.resize(200, 100);
        widget.show();
        loop.runUntilIdle();
        runEventsFor(40ms); // a frame since the first paint: a change is painted at once
        widget.paints = 0;
        widget.region = QRegion();
    }

    // Runs the loop a round at a time until its posted tasks have run.
    void runRoundsUntilPostedRan() {
        for (int round = 0; round < 100 && loop.pendingCount() > 0; ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    QApplication& app = application();
    QtEventLoop loop;
    CountingWidget widget;
    std::unique_ptr<qt::PaintSchedule> schedule = std::make_unique<qt::PaintSchedule>(widget, loop);
};

TEST_F(PaintScheduleOnQtsLoop, ChangesOfACallbackArePaintedTogetherOnceItHasReturned) {
    int paintsInside = -1;
    loop.post([&] {
        schedule->request(QRect(0, 0, 10, 10));
        schedule->request(QRect(50, 50, 10, 10));
        paintsInside = widget.paints;
    });
    runRoundsUntilPostedRan();
    EXPECT_EQ(paintsInside, 0) << "never in the middle of the callback";
    EXPECT_EQ(widget.paints, 1) << "in the round of the callback";
    EXPECT_TRUE(widget.region.contains(QRect(0, 0, 10, 10)));
    EXPECT_TRUE(widget.region.contains(QRect(50, 50, 10, 10)));
}

TEST_F(PaintScheduleOnQtsLoop, AChangeOutsideTheLoopsCallbacksIsLeftToQt) {
    schedule->request(QRect(0, 0, 10, 10)); // as an input event's handler asks
    EXPECT_EQ(widget.paints, 0);
    EXPECT_EQ(loop.pendingCount(), 0);
    runPendingEvents();
    EXPECT_EQ(widget.paints, 1);
    EXPECT_TRUE(widget.region.contains(QRect(0, 0, 10, 10)));
}

// A key press asks from Qt's own event, then the events of the two objects on the new shift's
// sheet ask from the loop's: all are painted by the paint Qt is about to do, none a frame later.
TEST_F(PaintScheduleOnQtsLoop, ChangesOfCallbacksJoinThePaintQtIsAboutToDo) {
    schedule->request(QRect(0, 0, 10, 10));
    loop.post([&] { schedule->request(QRect(50, 50, 10, 10)); });
    loop.post([&] { schedule->request(QRect(100, 50, 10, 10)); });
    runRoundsUntilPostedRan();
    runPendingEvents();
    EXPECT_EQ(widget.paints, 1);
    EXPECT_TRUE(widget.region.contains(QRect(0, 0, 10, 10)));
    EXPECT_TRUE(widget.region.contains(QRect(50, 50, 10, 10)));
    EXPECT_TRUE(widget.region.contains(QRect(100, 50, 10, 10)));
    EXPECT_EQ(loop.expectedWork(), 0) << "no frame waited for";
}

TEST_F(PaintScheduleOnQtsLoop, AScheduleDestroyedWithAPaintQueuedLeavesItUndone) {
    loop.post([&] {
        schedule->request(QRect(0, 0, 10, 10));
        widget.schedule = nullptr;
        schedule.reset();
    });
    runRoundsUntilPostedRan();
    runPendingEvents();
    EXPECT_EQ(widget.paints, 0);
}

} // namespace
} // namespace rotavist::qt::testing
