// The event loop of `rotavist show`, the line simulator and the tests: one thread, posted tasks,
// timers and file watches. Files are watched through inotify on their directory; where that is
// not available (no inotify, a directory that does not exist yet) the file is polled.
#pragma once

#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/events/file_watches.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace rotavist::platform {

class HeadlessEventLoop : public EventLoop {
public:
    struct Options {
        // false polls every watched file at its interval, as on a system without inotify.
        bool useChangeNotification = true;
    };

    HeadlessEventLoop();
    explicit HeadlessEventLoop(Options options);
    ~HeadlessEventLoop() override;
    HeadlessEventLoop(const HeadlessEventLoop&) = delete;
    HeadlessEventLoop& operator=(const HeadlessEventLoop&) = delete;

    void post(Task task) override;
    Id watchFile(const std::string& path, Task onChange,
                 std::chrono::milliseconds pollInterval) override;
    void unwatch(Id watch) override;
    Id startTimer(std::chrono::milliseconds interval, Task task) override;
    void stopTimer(Id timer) override;
    Id watchReadable(int fd, Task onReadable) override;
    void unwatchReadable(Id watch) override;

    // Runs posted tasks (and the tasks they post) and delivers the file changes and readable
    // descriptors that have already happened, until nothing is pending. Polled files are
    // looked at once per round whatever their interval; timers do not run, unless expected
    // work is awaited (for at most kLongestAwait). A callback's exception leaves this call and
    // keeps the rest pending.
    void runUntilIdle() override;
    // Runs tasks, timers and file changes for the duration, sleeping while nothing is due;
    // returns early once a callback has called quit().
    void runFor(std::chrono::milliseconds duration);
    // Makes the running runFor return after the current callback.
    void quit() { m_quit = true; }

    // True while files are watched through change notification rather than polled.
    bool hasChangeNotification() const { return m_files.descriptor() >= 0; }
    // Whether the watch is currently polled (its directory could not be watched).
    bool isPolled(Id watch) const;

    static constexpr std::chrono::milliseconds kLongestAwait{10'000};

private:
    using Clock = std::chrono::steady_clock;

    struct Readable {
        int fd = -1;
        std::shared_ptr<Task> onReadable;
    };
    struct Timer {
        std::chrono::milliseconds interval;
        std::shared_ptr<Task> task;
        Clock::time_point next;
    };

    bool runOneTask();
    void fireDueTimers(Clock::time_point now);
    // Waits up to timeout for a notification or a readable descriptor and notes what is ready.
    void waitForEvents(std::chrono::milliseconds timeout);
    bool deliverOneChange();
    bool deliverOneReadable();
    Clock::time_point nextWakeUp(Clock::time_point deadline) const;

    FileWatches m_files;
    Id m_nextId = 1;
    bool m_quit = false;
    std::deque<Task> m_tasks;
    std::map<Id, Timer> m_timers;
    std::map<Id, Readable> m_readables;
    std::deque<Id> m_ready; // readable descriptors not yet delivered, each once
};

} // namespace rotavist::platform
