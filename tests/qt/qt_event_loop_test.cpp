/*
 * Runs QtEventLoop on Qt's real loop with real files, pipes and timers, and checks when and in
 * what order its callbacks come. A file test sets a watch, changes the disk, and lets Qt run until
 * the change has been told; waitForChange gives up after 10 s, so a missing notification fails the
 * test instead of hanging it. runUntilIdle then drains what is still posted before counts are
 * compared. The later tests cover timers, readable descriptors and work queued with afterDispatch,
 * which has to follow the callback that queued it.
 */
#include "qt_test_support.h"
#include "rotavist/qt/qt_event_loop.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace rotavist::qt::testing {
namespace {

using namespace std::chrono_literals;

class QtEventLoopTest : public ::testing::Test {
protected:
    // First, so the loop's watcher and the widgets find it.
    QApplication& app = application();

    // Runs Qt's events until the watch has called back or the time is up.
    bool waitForChange() { return waitForSignal(&loop, &QtEventLoop::fileChangeDelivered, 10s); }

    TemporaryDirectory directory;
    // Declared after the directory and so destroyed before it: the watches end while the directory
    // object still exists.
    QtEventLoop loop;
};

TEST_F(QtEventLoopTest, PostedTaskRunsLaterInOrder) {
    std::vector<int> ran;
    loop.post([&] {
        // Task 3 is posted while task 1 runs and lands behind task 2; runUntilIdle goes on until
        // such late tasks are done too.
        ran.push_back(1);
        loop.post([&] { ran.push_back(3); });
    });
    loop.post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty()) << "never inside post";
    EXPECT_EQ(loop.pendingCount(), 2);
    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(loop.pendingCount(), 0);
}

TEST_F(QtEventLoopTest, TaskThatThrowsDoesNotStopTheOthers) {
    int ran = 0;
    // The loop has to catch this itself: Qt does not support exceptions passing through its event
    // handling.
    loop.post([] { throw std::runtime_error("broken"); });
    loop.post([&] { ++ran; });
    loop.runUntilIdle();
    EXPECT_EQ(ran, 1);
}

TEST_F(QtEventLoopTest, WrittenFileIsSeen) {
    const auto file = directory.path() / "sheet.csv";
    writeFile(file, "a\n");
    int changes = 0;
    loop.watchFile(
        file.string(), [&] { ++changes; }, 5000ms);
    writeFile(file, "b\n");
    ASSERT_TRUE(waitForChange());
    loop.runUntilIdle();
    // At least one, since a single write of a file can raise several notifications.
    EXPECT_GE(changes, 1);
}

// A logger that keeps its sheet open and writes to it in place is heard before it closes.
TEST_F(QtEventLoopTest, FileWrittenInPlaceIsSeenWhileStillOpen) {
    const auto file = directory.path() / "sheet.csv";
    writeFile(file, "a\n");
    int changes = 0;
    loop.watchFile(
        file.string(), [&] { ++changes; }, 5000ms);
    std::FILE* open = std::fopen(file.c_str(), "a");
    ASSERT_NE(open, nullptr);
    ASSERT_GE(std::fputs("b\n", open), 0);
    // Without the flush the bytes would wait in stdio's buffer until fclose, with nothing to
    // notice while the file is open.
    ASSERT_EQ(std::fflush(open), 0);
    // Recorded before the close, whose own notification could otherwise pass for the one expected
    // here.
    const bool seen = waitForChange();
    std::fclose(open);
    EXPECT_TRUE(seen);
    EXPECT_GE(changes, 1);
}

// A callback may run a loop of its own (a message box): changes meanwhile are told inside it.
TEST_F(QtEventLoopTest, AChangeDuringACallbacksOwnLoopIsToldInIt) {
    const auto first = directory.path() / "first.csv";
    const auto second = directory.path() / "second.csv";
    writeFile(first, "0\n");
    writeFile(second, "0\n");
    int secondChanges = 0;
    int secondInside = 0;
    loop.watchFile(
        second.string(), [&] { ++secondChanges; }, 5000ms);
    loop.watchFile(
        first.string(),
        [&] {
            // Written from inside the first file's callback: the change can be told during
            // nested.exec() only if the loop does not hold changes back while a callback runs.
            writeFile(second, "1\n");
            QEventLoop nested;
            QTimer::singleShot(2000, &nested, &QEventLoop::quit);
            QObject::connect(&loop, &QtEventLoop::fileChangeDelivered, &nested,
                             [&](const QString& path) {
                                 if (path.endsWith("second.csv"))
                                     nested.quit();
                             });
            nested.exec();
            // Kept at the moment the inner loop ends; secondChanges itself would also count a
            // change told after the callback.
            secondInside = secondChanges;
        },
        5000ms);
    writeFile(first, "1\n");
    ASSERT_TRUE(waitForChange());
    loop.runUntilIdle();
    EXPECT_GE(secondInside, 1);
}

TEST_F(QtEventLoopTest, FileThatDoesNotExistYetIsSeenWhenCreated) {
    const auto file = directory.path() / "later.csv";
    int changes = 0;
    const auto id = loop.watchFile(
        file.string(), [&] { ++changes; }, 5000ms);
    // The folder exists, so its notifications can announce the file and no polling is needed.
    EXPECT_FALSE(loop.isPolled(id));
    writeFile(directory.path() / "other.csv", "not this one\n");
    loop.runUntilIdle();
    EXPECT_EQ(changes, 0) << "another file of the directory";
    writeFile(file, "now\n");
    ASSERT_TRUE(waitForChange());
    EXPECT_EQ(changes, 1);
}

// A rename puts a new file under the old name, so a watch bound to the first file itself would go
// silent after one round. Three rounds show that the path is taken up again each time.
TEST_F(QtEventLoopTest, FileReplacedByRenameIsSeenEveryTime) {
    const auto file = directory.path() / "sheet.csv";
    writeFile(file, "0\n");
    int changes = 0;
    loop.watchFile(
        file.string(), [&] { ++changes; }, 5000ms);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const int before = changes;
        replaceFile(file, std::to_string(round) + "\n");
        ASSERT_TRUE(waitForChange());
        loop.runUntilIdle();
        EXPECT_GT(changes, before);
    }
}

TEST_F(QtEventLoopTest, RemovedFileIsSeen) {
    const auto file = directory.path() / "sheet.csv";
    writeFile(file, "0\n");
    int changes = 0;
    loop.watchFile(
        file.string(), [&] { ++changes; }, 5000ms);
    std::filesystem::remove(file);
    ASSERT_TRUE(waitForChange());
    EXPECT_GE(changes, 1);
}

TEST_F(QtEventLoopTest, NoCallAfterUnwatch) {
    const auto file = directory.path() / "sheet.csv";
    const auto witness = directory.path() / "witness.csv";
    writeFile(file, "0\n");
    int changes = 0;
    int witnessed = 0;
    const auto id = loop.watchFile(
        file.string(), [&] { ++changes; }, 5000ms);
    // The witness is written last and shows that notifications have come through; without it, zero
    // changes might just mean that none had been delivered yet.
    loop.watchFile(
        witness.string(), [&] { ++witnessed; }, 5000ms);
    writeFile(file, "1\n"); // a change already queued when the watch ends
    loop.unwatch(id);
    loop.unwatch(id); // twice is harmless
    writeFile(file, "2\n");
    writeFile(witness, "seen\n");
    ASSERT_TRUE(waitForChange());
    loop.runUntilIdle();
    EXPECT_EQ(witnessed, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(loop.pendingCount(), 0);
}

TEST_F(QtEventLoopTest, TwoWatchesOfOneFileBothHearAndOneMayEnd) {
    const auto file = directory.path() / "sheet.csv";
    writeFile(file, "0\n");
    int first = 0, second = 0;
    const auto id = loop.watchFile(
        file.string(), [&] { ++first; }, 5000ms);
    loop.watchFile(
        file.string(), [&] { ++second; }, 5000ms);
    writeFile(file, "1\n");
    ASSERT_TRUE(waitForChange());
    loop.runUntilIdle();
    EXPECT_GE(first, 1);
    EXPECT_GE(second, 1);
    loop.unwatch(id);
    const int firstBefore = first, secondBefore = second;
    // A replacement rather than a write: the remaining watch must be able to take up the new file
    // after its partner has ended.
    replaceFile(file, "2\n");
    ASSERT_TRUE(waitForChange());
    loop.runUntilIdle();
    EXPECT_EQ(first, firstBefore);
    EXPECT_GT(second, secondBefore) << "the other watch keeps the file watched";
}

TEST_F(QtEventLoopTest, FileInMissingDirectoryIsPolled) {
    const auto folder = directory.path() / "not_yet";
    const auto file = folder / "sheet.csv";
    int changes = 0;
    // With the folder missing there is nothing to be notified by, so the watch polls, here at 20
    // ms to keep the test short.
    const auto id = loop.watchFile(
        file.string(), [&] { ++changes; }, 20ms);
    EXPECT_TRUE(loop.isPolled(id));
    std::filesystem::create_directories(folder);
    writeFile(file, "0\n");
    ASSERT_TRUE(waitForChange());
    EXPECT_EQ(changes, 1);
    loop.runUntilIdle();
    EXPECT_FALSE(loop.isPolled(id)) << "the folder exists now and is watched";
}

TEST_F(QtEventLoopTest, DirectoryRemovedAndMadeAgainIsWatchedAgain) {
    const auto folder = directory.path() / "data";
    const auto file = folder / "sheet.csv";
    std::filesystem::create_directories(folder);
    writeFile(file, "0\n");
    int changes = 0;
    const auto id = loop.watchFile(
        file.string(), [&] { ++changes; }, 20ms);
    ASSERT_FALSE(loop.isPolled(id));

    // With the folder gone the watch reports the lost file and falls back to polling; a poll then
    // finds the folder again and the watch returns to notifications.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(waitForChange());
    loop.runUntilIdle();
    EXPECT_GE(changes, 1) << "the file went with its folder";
    EXPECT_TRUE(loop.isPolled(id));

    std::filesystem::create_directories(folder);
    const int before = changes;
    writeFile(file, "1\n");
    ASSERT_TRUE(waitForChange());
    loop.runUntilIdle();
    EXPECT_GT(changes, before);
    EXPECT_FALSE(loop.isPolled(id)) << "notified again once the folder is back";

    // And notified: a later write is seen without polling.
    const int settled = changes;
    writeFile(file, "2\n");
    ASSERT_TRUE(waitForChange());
    EXPECT_GT(changes, settled);
}

TEST_F(QtEventLoopTest, DirectoryRemovedAndMadeAgainAtOnceIsStillWatched) {
    const auto folder = directory.path() / "data";
    const auto file = folder / "sheet.csv";
    std::filesystem::create_directories(folder);
    writeFile(file, "0\n");
    int changes = 0;
    const auto id = loop.watchFile(
        file.string(), [&] { ++changes; }, 5000ms);
    // Both steps happen before the loop runs, so by the time it looks the path exists again, but
    // as a new directory that the old notification does not cover. A check for existence alone
    // would leave the watch deaf to the write below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(waitForChange());
    loop.runUntilIdle();
    EXPECT_FALSE(loop.isPolled(id));
    const int before = changes;
    writeFile(file, "1\n");
    ASSERT_TRUE(waitForChange());
    EXPECT_GT(changes, before);
}

TEST_F(QtEventLoopTest, TimerRunsUntilStoppedFromItsOwnCallback) {
    int ticks = 0;
    QEventLoop wait;
    // Captured by reference, because the id is known once startTimer has returned; the callback
    // first gets its turn in wait.exec().
    platform::EventLoop::Id timer = 0;
    timer = loop.startTimer(5ms, [&] {
        if (++ticks == 3) {
            loop.stopTimer(timer);
            // Fifty milliseconds are about ten more periods of 5 ms, so a timer that had not
            // stopped would push ticks past 3.
            QTimer::singleShot(50, &wait, &QEventLoop::quit);
        }
    });
    QTimer::singleShot(10s, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_EQ(ticks, 3);
}

// Runs Qt's loop one round at a time until done says so (or 10 s passed).
void runRoundsUntil(const std::function<bool()>& done) {
    bool tooLate = false;
    // A timer rather than a clock check in the loop's condition: WaitForMoreEvents blocks until
    // some event comes, and this one ends the wait when nothing else does.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] { tooLate = true; });
    deadline.start(10s);
    while (!done() && !tooLate)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Whatever the callback, work queued after it runs once it has returned, in the same round; a
// callback that throws does not lose it.
TEST_F(QtEventLoopTest, WorkAfterACallbackRunsOnceItReturnsInTheSameRound) {
    int fds[2] = {-1, -1};
    ASSERT_EQ(::pipe(fds), 0);
    const auto file = directory.path() / "sheet.csv";
    writeFile(file, "a\n");
    std::vector<std::string> order;
    // The callback of each kind, which queues work after itself.
    const auto queuing = [&](std::string name, std::function<void()> then = {}) {
        // name and then are copied, since the callback outlives this call. The work is queued
        // before the name is recorded, so an afterDispatch that ran it at once would give "after
        // task" before "task". then comes last, so the failing task has queued its work before it
        // throws.
        return [&, name, then] {
            loop.afterDispatch([&, name] { order.push_back("after " + name); });
            order.push_back(name);
            EXPECT_TRUE(loop.dispatching());
            if (then)
                then();
        };
    };
    struct Kind {
        const char* name;
        std::function<void()> arrange;
    };
    // Kept outside the lambdas, so that each callback can end its own timer or watch and no second
    // call spills into the next kind.
    platform::EventLoop::Id timer = 0;
    platform::EventLoop::Id watch = 0;
    platform::EventLoop::Id readable = 0;
    const Kind kinds[] = {
        {"task", [&] { loop.post(queuing("task")); }},
        {"failing task",
         [&] { loop.post(queuing("failing task", [] { throw std::runtime_error("broken"); })); }},
        {"timer",
         [&] { timer = loop.startTimer(1ms, queuing("timer", [&] { loop.stopTimer(timer); })); }},
        {"file change",
         [&] {
             watch = loop.watchFile(file.string(),
                                    queuing("file change", [&] { loop.unwatch(watch); }), 5000ms);
             writeFile(file, "b\n");
         }},
        {"readable",
         [&] {
             readable = loop.watchReadable(fds[0], queuing("readable", [&] {
                                               char byte = 0;
                                               EXPECT_EQ(::read(fds[0], &byte, 1), 1);
                                               loop.unwatchReadable(readable);
                                           }));
             EXPECT_EQ(::write(fds[1], "x", 1), 1);
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        order.clear();
        kind.arrange();
        EXPECT_TRUE(order.empty());
        // Stops after the first round that recorded anything. Work put off to a later round would
        // be missing from order, which is how the same round is proven.
        runRoundsUntil([&] { return !order.empty(); });
        EXPECT_EQ(order, (std::vector<std::string>{kind.name, std::string("after ") + kind.name}));
        EXPECT_FALSE(loop.dispatching());
    }
    ::close(fds[0]);
    ::close(fds[1]);
}

// Inside a callback's own loop, work queued by Qt's events there is done before that loop waits
// again, not once the callback returns.
TEST_F(QtEventLoopTest, WorkQueuedInACallbacksOwnLoopIsDoneInIt) {
    bool ranInside = false;
    bool ran = false;
    loop.post([&] {
        QEventLoop nested;
        // Runs as a plain Qt event of the inner loop while the outer task is still being
        // dispatched, so the work must not wait for that task to return.
        QTimer::singleShot(0, &nested, [&] { loop.afterDispatch([&] { ran = true; }); });
        QTimer::singleShot(2000, &nested, &QEventLoop::quit);
        QTimer check;
        // Looks every millisecond and ends the inner loop once the work is done; otherwise the 2 s
        // timer does, with ran still false.
        QObject::connect(&check, &QTimer::timeout, &nested, [&] {
            if (ran)
                nested.quit();
        });
        check.start(1);
        nested.exec();
        ranInside = ran;
    });
    loop.runUntilIdle();
    EXPECT_TRUE(ranInside);
}

TEST_F(QtEventLoopTest, WorkQueuedOutsideACallbackIsPosted) {
    bool ran = false;
    // No callback is running whose end could be awaited, so the work becomes an ordinary posted
    // task and counts as pending.
    loop.afterDispatch([&] { ran = true; });
    EXPECT_FALSE(ran) << "never inside the call";
    EXPECT_EQ(loop.pendingCount(), 1);
    loop.runUntilIdle();
    EXPECT_TRUE(ran);
}

TEST_F(QtEventLoopTest, EndingLoopDropsWhatIsPending) {
    int ran = 0;
    {
        QtEventLoop shortLived;
        // The loop is gone before Qt's events get a turn; the processing below shows that no
        // leftover event calls the task.
        shortLived.post([&] { ++ran; });
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0);
}

TEST_F(QtEventLoopTest, AReadableDescriptorWakesTheLoopAndRunUntilIdleAwaitsExpectedWork) {
    int fds[2] = {-1, -1};
    ASSERT_EQ(::pipe(fds), 0);
    int calls = 0;
    const auto watch = loop.watchReadable(fds[0], [&] {
        char byte = 0;
        EXPECT_EQ(::read(fds[0], &byte, 1), 1);
        ++calls;
        loop.expectedWorkDone();
    });
    // Announced before runUntilIdle, which could otherwise return while the writer still sleeps
    // and nothing is posted. expectedWorkDone in the callback balances it.
    loop.expectWork();
    std::thread writer([&] {
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(::write(fds[1], "x", 1), 1);
    });
    loop.runUntilIdle(); // returns only once the expected work came
    writer.join();
    EXPECT_EQ(calls, 1);
    loop.unwatchReadable(watch);
    // This byte is never read, so the descriptor stays readable; with the watch ended it must wake
    // no callback.
    EXPECT_EQ(::write(fds[1], "x", 1), 1);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 1);
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
} // namespace rotavist::qt::testing
