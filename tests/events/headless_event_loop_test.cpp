/*
 * Checks the order and the limits in which the loop calls back: posted tasks, work queued after a
 * callback, timers, file watches and readable descriptors. Most tests queue or change something
 * and then call runUntilIdle(), which handles what is ready and returns, and which waits for
 * timers and descriptors when work is announced with expectWork(). Tests that need time to pass
 * use runFor() and end it early with quit(). The rules for file watches run twice, once with
 * change notification and once with polling.
 */
#include "rotavist/platform/events/headless_event_loop.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace rotavist::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Handed to the file watches as their poll interval. It is half of kAtMost, so a run of that
// length has room for a poll.
constexpr auto kInterval = 5000ms;
// Only an upper bound for runFor: the tests end it with quit().
constexpr auto kAtMost = 10s;

using rotavist::testing::TemporaryDirectory;
using rotavist::testing::writeFile;

TEST(HeadlessEventLoop, PostedTasksRunInOrderNeverInsidePost) {
    HeadlessEventLoop loop;
    std::vector<int> order;
    // Task 2 is already queued when task 1 posts task 3, so 3 goes behind it. The check inside the
    // task shows that post() returned without running anything.
    loop.post([&] {
        order.push_back(1);
        loop.post([&] { order.push_back(3); });
        EXPECT_EQ(order, std::vector<int>({1}));
    });
    loop.post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    loop.runUntilIdle();
    EXPECT_EQ(order, std::vector<int>({1, 2, 3}));
}

TEST(HeadlessEventLoop, ThrowingTaskLeavesTheRestPending) {
    HeadlessEventLoop loop;
    int ran = 0;
    loop.post([] { throw std::runtime_error("task failed"); });
    loop.post([&] { ++ran; });
    // The exception leaves through runUntilIdle(). The second task stays queued and runs at the
    // next call.
    EXPECT_THROW(loop.runUntilIdle(), std::runtime_error);
    EXPECT_EQ(ran, 0);
    loop.runUntilIdle();
    EXPECT_EQ(ran, 1);
}

// Work queued after a callback runs once it returns, with what it queues in turn, before the
// loop's next callback; queued outside a callback it is posted.
TEST(HeadlessEventLoop, WorkAfterACallbackRunsOnceItReturnsBeforeTheNextCallback) {
    HeadlessEventLoop loop;
    std::vector<std::string> order;
    loop.afterDispatch([&] { order.push_back("queued outside"); });
    EXPECT_TRUE(order.empty()) << "never inside the call";
    EXPECT_FALSE(loop.dispatching());
    loop.post([&] {
        EXPECT_TRUE(loop.dispatching());
        loop.afterDispatch([&] {
            order.push_back("after 1");
            loop.afterDispatch([&] { order.push_back("after after 1"); });
        });
        order.push_back("task 1");
    });
    loop.post([&] { order.push_back("task 2"); });
    loop.runUntilIdle();
    // Task 2 was posted before either piece of later work was queued, and still runs after both.
    EXPECT_EQ(order, std::vector<std::string>(
                         {"queued outside", "task 1", "after 1", "after after 1", "task 2"}));
    EXPECT_FALSE(loop.dispatching());
}

TEST(HeadlessEventLoop, WorkAfterAFileChangeRunsBeforeTheNextChangeIsTold) {
    TemporaryDirectory directory;
    const fs::path first = directory.path() / "first.csv";
    const fs::path second = directory.path() / "second.csv";
    HeadlessEventLoop loop;
    std::vector<std::string> order;
    loop.watchFile(
        first.string(),
        [&] {
            order.push_back("first");
            loop.afterDispatch([&] { order.push_back("after first"); });
        },
        kInterval);
    loop.watchFile(
        second.string(), [&] { order.push_back("second"); }, kInterval);
    // Both files change before the loop runs, so the second change is already waiting when the
    // first is told. The work queued by the first callback must still come between them.
    writeFile(first, "1\n");
    writeFile(second, "1\n");
    loop.runUntilIdle();
    EXPECT_EQ(order, std::vector<std::string>({"first", "after first", "second"}));
}

// What a failing callback queued is neither lost nor run at once: it stays pending.
TEST(HeadlessEventLoop, WorkAfterAThrowingCallbackStaysPending) {
    HeadlessEventLoop loop;
    int ran = 0;
    loop.post([&] {
        loop.afterDispatch([&] { ++ran; });
        throw std::runtime_error("task failed");
    });
    EXPECT_THROW(loop.runUntilIdle(), std::runtime_error);
    EXPECT_EQ(ran, 0);
    // The mark for a running callback must be cleared when an exception passes through, or work
    // queued later from outside would be taken for work from inside a callback.
    EXPECT_FALSE(loop.dispatching());
    loop.runUntilIdle();
    EXPECT_EQ(ran, 1);
}

TEST(HeadlessEventLoop, TimerRepeatsUntilStopped) {
    HeadlessEventLoop loop;
    int calls = 0;
    // Declared before the timer starts because the callback needs the id to stop itself. It is
    // captured by reference and read when the callback runs, after the assignment.
    EventLoop::Id timer = 0;
    timer = loop.startTimer(1ms, [&] {
        if (++calls == 3) {
            loop.stopTimer(timer);
            // Posting quit() ends the run from a task of its own, after the callback that stopped
            // the timer.
            loop.post([&] { loop.quit(); });
        }
    });
    loop.runFor(kAtMost);
    EXPECT_EQ(calls, 3);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 3);
}

TEST(HeadlessEventLoop, TimerStoppedByAnotherCallbackIsNotCalled) {
    HeadlessEventLoop loop;
    int stoppedCalls = 0;
    EventLoop::Id stopped = 0;
    const EventLoop::Id stopper = loop.startTimer(1ms, [&] {
        loop.stopTimer(stopped);
        loop.quit();
    });
    // Both timers have the same delay, and the one started first is called first. The second may
    // already be due at that moment and must still not be called.
    stopped = loop.startTimer(1ms, [&] { ++stoppedCalls; });
    loop.runFor(kAtMost);
    loop.stopTimer(stopper);
    EXPECT_EQ(stoppedCalls, 0);
}

TEST(HeadlessEventLoop, UnwatchedFileIsNotReported) {
    TemporaryDirectory directory;
    const fs::path file = directory.path() / "sheet.csv";
    HeadlessEventLoop loop;
    int calls = 0;
    const auto watch = loop.watchFile(
        file.string(), [&] { ++calls; }, kInterval);
    writeFile(file, "1");
    // The file was changed while it was still watched. A change already waiting must be dropped
    // along with its watch.
    loop.unwatch(watch);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
}

TEST(HeadlessEventLoop, RunForDeliversChangesMadeWhileRunning) {
    TemporaryDirectory directory;
    const fs::path file = directory.path() / "sheet.csv";
    HeadlessEventLoop loop;
    int calls = 0;
    loop.watchFile(
        file.string(),
        [&] {
            ++calls;
            loop.quit();
        },
        kInterval);
    // The timer goes on writing every millisecond, but the callback quits at the first change it
    // is told of, so the count stays at 1.
    loop.startTimer(1ms, [&] { writeFile(file, "written by a timer"); });
    loop.runFor(kAtMost);
    EXPECT_EQ(calls, 1);
}

TEST(HeadlessEventLoop, WatchOfMissingDirectoryIsPolledUntilTheDirectoryExists) {
    TemporaryDirectory directory;
    const fs::path file = directory.path() / "later" / "sheet.csv";
    HeadlessEventLoop loop;
    // Without change notification the loop would have nothing but polling, and the change from
    // polled to not polled below could not be seen.
    ASSERT_TRUE(loop.hasChangeNotification());
    int calls = 0;
    const auto watch = loop.watchFile(
        file.string(), [&] { ++calls; }, kInterval);
    // A directory that does not exist cannot be watched for notification, so the watch starts out
    // polled.
    EXPECT_TRUE(loop.isPolled(watch));
    fs::create_directories(file.parent_path());
    writeFile(file, "1");
    loop.runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(loop.isPolled(watch));
    // The same content again: a rewrite counts as a change even when the text stays equal.
    writeFile(file, "1");
    loop.runUntilIdle();
    EXPECT_EQ(calls, 2);
}

TEST(HeadlessEventLoop, WatchSurvivesItsDirectoryBeingRemovedAndMadeAgain) {
    TemporaryDirectory directory;
    const fs::path folder = directory.path() / "data";
    const fs::path file = folder / "sheet.csv";
    fs::create_directories(folder);
    writeFile(file, "1");
    HeadlessEventLoop loop;
    int calls = 0;
    const auto watch = loop.watchFile(
        file.string(), [&] { ++calls; }, kInterval);
    fs::remove_all(folder);
    loop.runUntilIdle();
    // Removing the directory takes the file with it and is told as one change of the file.
    EXPECT_EQ(calls, 1);
    fs::create_directories(folder);
    writeFile(file, "22");
    loop.runUntilIdle();
    EXPECT_EQ(calls, 2);
    // The watch has found the new directory and depends on notification again, not on polling.
    EXPECT_FALSE(loop.isPolled(watch));
}

// The same rules with change notification and with polling.
class HeadlessEventLoopWatch : public ::testing::TestWithParam<bool> {
protected:
    // The parameter switches change notification on; with false the loop polls.
    HeadlessEventLoopWatch() : loop(HeadlessEventLoop::Options{GetParam()}) {}
    // The counter is captured by reference, so it must outlive every run of the loop that can
    // still call this watch.
    EventLoop::Id watch(const fs::path& path, int& calls) {
        return loop.watchFile(
            path.string(), [&calls] { ++calls; }, kInterval);
    }

    // The order of the members matters. The path is built from the directory, so the directory
    // comes first, and the loop is last so that it is destroyed while the directory still exists.
    TemporaryDirectory directory;
    fs::path file = directory.path() / "VRX1_1d.csv";
    HeadlessEventLoop loop;
};

TEST_P(HeadlessEventLoopWatch, NothingIsReportedWithoutAChange) {
    // Written before the watch starts, so it is the state that later changes are measured against.
    writeFile(file, "1");
    int calls = 0;
    watch(file, calls);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
}

TEST_P(HeadlessEventLoopWatch, EachRewriteIsReportedOnce) {
    writeFile(file, "1");
    int calls = 0;
    watch(file, calls);
    // Each rewrite has a different length, so the versions differ in more than their time.
    writeFile(file, "22");
    loop.runUntilIdle();
    EXPECT_EQ(calls, 1);
    writeFile(file, "333");
    loop.runUntilIdle();
    EXPECT_EQ(calls, 2);
}

TEST_P(HeadlessEventLoopWatch, FileAppearingLaterIsReported) {
    int calls = 0;
    watch(file, calls);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
    writeFile(file, "1");
    loop.runUntilIdle();
    EXPECT_EQ(calls, 1);
}

TEST_P(HeadlessEventLoopWatch, ReplacementByRenameIsReportedAndTheTemporaryFileIsNot) {
    writeFile(file, "1");
    int calls = 0;
    watch(file, calls);
    const fs::path temporary = directory.path() / "VRX1_1d.csv.tmp";
    writeFile(temporary, "22");
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
    // The watch follows the name and not the file behind it, so another file moved to that name is
    // a change.
    fs::rename(temporary, file);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 1);
}

TEST_P(HeadlessEventLoopWatch, RemovalIsReported) {
    writeFile(file, "1");
    int calls = 0;
    watch(file, calls);
    fs::remove(file);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 1);
}

TEST_P(HeadlessEventLoopWatch, OtherFilesOfTheDirectoryAreNotReported) {
    int calls = 0;
    watch(file, calls);
    writeFile(directory.path() / "VRX1_2d.csv", "1");
    // Differs from the watched name in case alone and must still be taken for another file.
    writeFile(directory.path() / "vrx1_1d.csv", "1");
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
}

TEST_P(HeadlessEventLoopWatch, UnwatchInsideACallbackStopsTheOtherWatchAtOnce) {
    int firstCalls = 0;
    int secondCalls = 0;
    EventLoop::Id second = 0;
    loop.watchFile(
        file.string(),
        [&] {
            ++firstCalls;
            // Both watches are on the same file, so one write concerns both. The second must be
            // silent even though its change was already there when it was removed.
            loop.unwatch(second);
        },
        kInterval);
    second = watch(file, secondCalls);
    writeFile(file, "1");
    loop.runUntilIdle();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}

TEST_P(HeadlessEventLoopWatch, UnwatchOfOneFileKeepsTheOthersOfItsDirectory) {
    const fs::path other = directory.path() / "VRX1_2d.csv";
    int fileCalls = 0;
    int otherCalls = 0;
    const auto fileWatch = watch(file, fileCalls);
    watch(other, otherCalls);
    // Both files lie in the same directory. Ending one watch must not end the watching of the
    // directory that the other still needs.
    loop.unwatch(fileWatch);
    writeFile(file, "1");
    writeFile(other, "1");
    loop.runUntilIdle();
    EXPECT_EQ(fileCalls, 0);
    EXPECT_EQ(otherCalls, 1);
}

TEST_P(HeadlessEventLoopWatch, CallbackMayUnwatchItself) {
    int calls = 0;
    EventLoop::Id self = 0;
    self = loop.watchFile(
        file.string(),
        [&] {
            ++calls;
            // The watch is removed while its own callback runs, so the callback has to stay usable
            // until it returns.
            loop.unwatch(self);
        },
        kInterval);
    writeFile(file, "1");
    loop.runUntilIdle();
    writeFile(file, "22");
    loop.runUntilIdle();
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Notification, HeadlessEventLoopWatch, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Inotify" : "Polling";
                         });

} // namespace
} // namespace rotavist::platform

namespace rotavist::platform {
namespace {

TEST(HeadlessEventLoop, AReadableDescriptorIsDeliveredAndExpectedWorkIsAwaitedWithItsTimers) {
    HeadlessEventLoop loop;
    int fds[2] = {-1, -1};
    ASSERT_EQ(::pipe(fds), 0);
    std::vector<std::string> order;
    const auto watch = loop.watchReadable(fds[0], [&] {
        char byte = 0;
        // Takes the byte out of the pipe. If it stayed there, the descriptor would remain
        // readable.
        EXPECT_EQ(::read(fds[0], &byte, 1), 1);
        order.push_back("readable");
        // Ends the work announced below, which lets runUntilIdle() return.
        loop.expectedWorkDone();
    });
    // Without expected work runUntilIdle does not wait for timers or descriptors.
    EventLoop::Id timer = loop.startTimer(std::chrono::milliseconds(30), [&] {
        order.push_back("timer");
        loop.stopTimer(timer);
        EXPECT_EQ(::write(fds[1], "x", 1), 1);
    });
    loop.runUntilIdle();
    EXPECT_TRUE(order.empty());

    // With one piece of work expected, runUntilIdle() waits. The timer fires after 30 ms and
    // writes a byte, the byte makes the pipe readable, and that callback brings the count back to
    // 0.
    loop.expectWork();
    loop.runUntilIdle();
    EXPECT_EQ(order, std::vector<std::string>({"timer", "readable"}));
    EXPECT_EQ(loop.expectedWork(), 0);

    loop.unwatchReadable(watch);
    // The pipe is readable again but no longer watched, so 20 ms of running must add nothing to
    // the two entries.
    EXPECT_EQ(::write(fds[1], "x", 1), 1);
    loop.runFor(std::chrono::milliseconds(20));
    EXPECT_EQ(order.size(), 2u);
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
} // namespace rotavist::platform
