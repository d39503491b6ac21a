// The loop of the web server against the headless loop it stands beside: the same cases on
// both, each loop run as its host runs it, with and without change notification.
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/web/server/asio_event_loop.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace rotavist::web {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using platform::EventLoop;
using rotavist::testing::TemporaryDirectory;
using rotavist::testing::writeFile;

// The interval handed to each watch in the parameterized cases. runBriefly derives from it: 3 * 20
// ms + 30 ms = 90 ms, so a polled watch has several chances to look.
constexpr auto kInterval = 20ms;
// Only an upper bound: the cases end the run with quit().
constexpr auto kAtMost = 10s;

// A loop and how its host runs it.
class Driver {
public:
    virtual ~Driver() = default;
    virtual EventLoop& loop() = 0;
    // Returns after the duration, or earlier once a callback has called quit().
    virtual void runFor(std::chrono::milliseconds duration) = 0;
    virtual void quit() = 0;
};

class HeadlessDriver : public Driver {
public:
    explicit HeadlessDriver(bool notify) : m_loop(platform::HeadlessEventLoop::Options{notify}) {}
    EventLoop& loop() override { return m_loop; }
    void runFor(std::chrono::milliseconds duration) override { m_loop.runFor(duration); }
    void quit() override { m_loop.quit(); }

private:
    platform::HeadlessEventLoop m_loop;
};

class AsioDriver : public Driver {
public:
    explicit AsioDriver(bool notify) : m_loop(m_context, AsioEventLoop::Options{notify}) {}
    EventLoop& loop() override { return m_loop; }
    void runFor(std::chrono::milliseconds duration) override {
        // A context that was stopped or ran out of work stays stopped, and run_for would return at
        // once. Restarting it makes a second run within one test possible.
        m_context.restart();
        m_context.run_for(duration);
    }
    void quit() override { m_context.stop(); }

private:
    // Stands before m_loop, which is built on it and has to be destroyed first.
    boost::asio::io_context m_context;
    AsioEventLoop m_loop;
};

struct LoopKind {
    std::string name;
    bool asio;
    bool notify;
};

// GoogleTest finds this function by its name and argument, and prints the case's name in place of
// the bytes of the struct.
void PrintTo(const LoopKind& kind, std::ostream* out) {
    *out << kind.name;
}

class EventLoops : public ::testing::TestWithParam<LoopKind> {
protected:
    // The conversion in the first branch gives both branches one type; the two unique_ptr types of
    // the drivers have none in common by themselves.
    EventLoops()
        : m_driver(GetParam().asio
                       ? std::unique_ptr<Driver>(std::make_unique<AsioDriver>(GetParam().notify))
                       : std::make_unique<HeadlessDriver>(GetParam().notify)) {}

    EventLoop& loop() { return m_driver->loop(); }
    void runFor(std::chrono::milliseconds duration) { m_driver->runFor(duration); }
    void quit() { m_driver->quit(); }
    // Runs until the callback of a change has quit, or a short while when none is expected.
    void runBriefly() { runFor(3 * kInterval + 30ms); }

    // Declared before m_driver, so the loop and its watches are gone before the folder they look
    // at.
    TemporaryDirectory m_folder;
    fs::path m_file = m_folder.path() / "sheet.csv";

private:
    std::unique_ptr<Driver> m_driver;
};

// Task 1 posts 3 while it runs, but 2 is already queued, which gives 1, 2, 3. runUntilIdle has to
// go on until tasks posted by tasks have run as well.
TEST_P(EventLoops, PostedTasksRunInOrderNeverInsidePost) {
    std::vector<int> order;
    loop().post([&] {
        order.push_back(1);
        loop().post([&] { order.push_back(3); });
    });
    loop().post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    loop().runUntilIdle();
    EXPECT_EQ(order, std::vector<int>({1, 2, 3}));
}

TEST_P(EventLoops, ThrowingTaskLeavesTheRestPending) {
    int ran = 0;
    loop().post([] { throw std::runtime_error("task failed"); });
    loop().post([&] { ++ran; });
    EXPECT_THROW(loop().runUntilIdle(), std::runtime_error);
    EXPECT_EQ(ran, 0);
    // The task that threw is gone from the queue: the second run throws nothing and reaches the
    // one behind it.
    loop().runUntilIdle();
    EXPECT_EQ(ran, 1);
}

TEST_P(EventLoops, TimerRepeatsUntilStoppedAndAStoppedOneIsNotCalled) {
    int calls = 0;
    int stoppedCalls = 0;
    EventLoop::Id other = loop().startTimer(1ms, [&] { ++stoppedCalls; });
    EventLoop::Id timer = 0;
    // The id is captured by reference because it exists only once startTimer has returned. The
    // callback stops the other timer on each of its three calls, so stopping a stopped timer has
    // to do no harm.
    timer = loop().startTimer(1ms, [&] {
        loop().stopTimer(other);
        if (++calls == 3) {
            loop().stopTimer(timer);
            loop().post([&] { quit(); });
        }
    });
    runFor(kAtMost);
    EXPECT_EQ(calls, 3);
    // Either timer may come first, so the other one may fire once before it is stopped.
    EXPECT_LE(stoppedCalls, 1);
}

TEST_P(EventLoops, ChangesOfAWatchedFileAreReportedAndOtherFilesAreNot) {
    writeFile(m_file, "a");
    int changes = 0;
    loop().watchFile(
        m_file.string(),
        [&] {
            ++changes;
            quit();
        },
        kInterval);
    writeFile(m_folder.path() / "other.csv", "b");
    runBriefly();
    EXPECT_EQ(changes, 0);

    // 11 bytes after 1: the size differs too, so the change does not rest on a coarse time stamp.
    writeFile(m_file, "longer text");
    runFor(kAtMost);
    EXPECT_EQ(changes, 1);
}

TEST_P(EventLoops, ReplacementByRenameAndRemovalAreReported) {
    writeFile(m_file, "a");
    int changes = 0;
    loop().watchFile(
        m_file.string(),
        [&] {
            ++changes;
            quit();
        },
        kInterval);
    // The rename puts another file at the path. A watch tied to the old file would lose track here
    // and miss the removal that follows.
    writeFile(m_folder.path() / "sheet.tmp", "replaced");
    fs::rename(m_folder.path() / "sheet.tmp", m_file);
    runFor(kAtMost);
    EXPECT_EQ(changes, 1);
    fs::remove(m_file);
    runFor(kAtMost);
    EXPECT_EQ(changes, 2);
}

TEST_P(EventLoops, FileAppearingLaterInAFolderMadeLaterIsReported) {
    const fs::path later = m_folder.path() / "later" / "sheet.csv";
    int changes = 0;
    loop().watchFile(
        later.string(),
        [&] {
            ++changes;
            quit();
        },
        kInterval);
    // Neither the folder nor the file existed when the watch began. Making both can show as more
    // than one change, hence at least 1 below.
    fs::create_directories(later.parent_path());
    writeFile(later, "a");
    runFor(kAtMost);
    EXPECT_GE(changes, 1);
}

TEST_P(EventLoops, UnwatchedFileIsNotReportedAndACallbackMayUnwatchItself) {
    writeFile(m_file, "a");
    const fs::path second = m_folder.path() / "second.csv";
    writeFile(second, "a");
    int firstChanges = 0;
    int secondChanges = 0;
    const auto first = loop().watchFile(
        m_file.string(), [&] { ++firstChanges; }, kInterval);
    EventLoop::Id self = 0;
    self = loop().watchFile(
        second.string(),
        [&] {
            ++secondChanges;
            // The callback removes the watch that is calling it, so the loop must cope with the
            // watch going away during its own call.
            loop().unwatch(self);
            quit();
        },
        kInterval);
    // Unwatched before the loop has run, so the write to m_file below must go unreported.
    loop().unwatch(first);
    writeFile(m_file, "changed");
    writeFile(second, "changed");
    runFor(kAtMost);
    writeFile(second, "changed again");
    runBriefly();
    EXPECT_EQ(firstChanges, 0);
    EXPECT_EQ(secondChanges, 1);
}

TEST_P(EventLoops, AReadableDescriptorIsDeliveredUntilReadAndExpectedWorkIsAwaited) {
    int fds[2] = {-1, -1};
    ASSERT_EQ(::pipe(fds), 0);
    std::vector<std::string> order;
    const auto watch = loop().watchReadable(fds[0], [&] {
        char byte = 0;
        EXPECT_EQ(::read(fds[0], &byte, 1), 1);
        order.push_back(std::string(1, byte));
        if (order.size() == 2)
            loop().expectedWorkDone();
    });
    // Two bytes, read one at a time: the second is delivered without another write.
    EventLoop::Id timer = loop().startTimer(30ms, [&] {
        loop().stopTimer(timer);
        EXPECT_EQ(::write(fds[1], "xy", 2), 2);
    });
    // Nothing is readable yet: without the expected work runUntilIdle could return before the
    // timer writes at 30 ms. The second byte takes the count back to 0 and lets it end.
    loop().expectWork();
    loop().runUntilIdle();
    EXPECT_EQ(order, std::vector<std::string>({"x", "y"}));
    EXPECT_EQ(loop().expectedWork(), 0);

    loop().unwatchReadable(watch);
    // The byte stays unread in the pipe, so a watch still in place would be called during the 20
    // ms.
    EXPECT_EQ(::write(fds[1], "z", 1), 1);
    runFor(20ms);
    EXPECT_EQ(order.size(), 2u);
    ::close(fds[0]);
    ::close(fds[1]);
}

INSTANTIATE_TEST_SUITE_P(BothLoops, EventLoops,
                         ::testing::Values(LoopKind{"HeadlessNotified", false, true},
                                           LoopKind{"HeadlessPolled", false, false},
                                           LoopKind{"AsioNotified", true, true},
                                           LoopKind{"AsioPolled", true, false}),
                         [](const ::testing::TestParamInfo<LoopKind>& info) {
                             // Becomes the last part of the test's name, where GoogleTest takes
                             // only letters, digits and underscores.
                             return info.param.name;
                         });

// Here runUntilIdle is called from a handler and has to run the context's other handlers from
// within it, or the timer could not fire.
TEST(AsioEventLoop, WaitsForExpectedWorkInsideAHandlerOfItsContext) {
    boost::asio::io_context context;
    AsioEventLoop loop(context);
    bool done = false;
    bool awaited = false;
    boost::asio::post(context, [&] {
        loop.expectWork();
        loop.startTimer(10ms, [&] {
            // The timer repeats and is not stopped, so the flag keeps the count of expected work
            // from being lowered twice.
            if (!done) {
                done = true;
                loop.expectedWorkDone();
            }
        });
        loop.runUntilIdle();
        awaited = done;
        context.stop();
    });
    context.run_for(kAtMost);
    EXPECT_TRUE(awaited);
}

TEST(AsioEventLoop, NothingIsQueuedWhileNothingHappens) {
    boost::asio::io_context context;
    AsioEventLoop loop(context);
    TemporaryDirectory folder;
    writeFile(folder.path() / "sheet.csv", "a");
    loop.watchFile((folder.path() / "sheet.csv").string(), [] {}, 1ms);
    // A notified watch sets no timer: running a while handles nothing.
    context.run_for(5ms);
    // run_for returns the number of handlers it ran. A watch polled every 1 ms would have run some
    // in 200 ms.
    EXPECT_EQ(context.run_for(200ms), 0u);
}

} // namespace
} // namespace rotavist::web
