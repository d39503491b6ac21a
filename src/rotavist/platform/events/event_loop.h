// The host's event loop as the stand-ins see it: tasks posted to the UI thread, file watches
// and timers. The headless loop serves `rotavist show` and the tests; the Qt host has its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace rotavist::platform {

class EventLoop {
public:
    using Task = std::function<void()>;
    using Id = std::uint64_t; // 0 is never a valid id

    virtual ~EventLoop() = default;

    // Runs task on the loop later, never inside this call.
    virtual void post(Task task) = 0;
    // Runs task once the callback of the loop now running has returned, in the same round, so
    // that what a change causes is done while the loop is awake for it (or, should the callback
    // run a loop of its own, before that loop waits); tasks it queues run after it, in that
    // round too. Outside a callback of the loop, as post.
    void afterDispatch(Task task);
    // Whether a callback of the loop is running (a task queued after it included).
    bool dispatching() const { return m_dispatching > 0; }

    // Calls onChange on the loop whenever the file at path is created, written, replaced by a
    // rename or removed; a file that does not exist yet is watched through its directory.
    // pollInterval is used only where change notification is not available.
    virtual Id watchFile(const std::string& path, Task onChange,
                         std::chrono::milliseconds pollInterval) = 0;
    virtual void unwatch(Id watch) = 0;

    // Calls task on the loop every interval until stopped.
    virtual Id startTimer(std::chrono::milliseconds interval, Task task) = 0;
    virtual void stopTimer(Id timer) = 0;

    // Runs what is pending (tasks, file changes, readable descriptors) until nothing is, and
    // waits for expected work.
    virtual void runUntilIdle() = 0;

    // Calls onReadable on the loop whenever fd has data to read; the task must read it, or it
    // is called again. This is how other threads (a broker client) wake the loop.
    virtual Id watchReadable(int fd, Task onReadable) = 0;
    virtual void unwatchReadable(Id watch) = 0;

    // Work outside the loop that will come back through it (a broker's answer that is
    // awaited). While any is expected, running the loop "until idle" waits for it, with its
    // timers running, rather than returning.
    void expectWork() { ++m_expectedWork; }
    void expectedWorkDone() {
        if (m_expectedWork > 0)
            --m_expectedWork;
    }
    int expectedWork() const { return m_expectedWork; }

protected:
    // Runs a callback of the loop (a posted task, a file change, a timer, a readable
    // descriptor), then what it queued after it. Should a callback throw, what it queued is
    // posted, not lost.
    template <typename Callback> void dispatch(Callback&& callback);
    // How a task queued after a callback is run; a loop that catches its callbacks' failures
    // catches these too.
    virtual void runQueued(const Task& task) { task(); }
    // Runs what callbacks queued after them; for a loop that waits inside a callback (a nested
    // loop), before it waits.
    void runAfterDispatch();

private:
    class Dispatching;

    int m_expectedWork = 0;
    int m_dispatching = 0;
    std::deque<Task> m_afterDispatch;
};

class EventLoop::Dispatching {
public:
    explicit Dispatching(EventLoop& loop) : m_loop(loop) { ++m_loop.m_dispatching; }
    ~Dispatching();
    Dispatching(const Dispatching&) = delete;
    Dispatching& operator=(const Dispatching&) = delete;

private:
    EventLoop& m_loop;
};

template <typename Callback> void EventLoop::dispatch(Callback&& callback) {
    const Dispatching scope(*this);
    callback();
    runAfterDispatch();
}

} // namespace rotavist::platform
