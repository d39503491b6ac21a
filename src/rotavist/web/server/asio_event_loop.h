// platform::EventLoop on the web server's io_context, so the lines' controls, their file
// watches and the broker's wake-ups run on the thread that serves the connections. Everything
// waits on the context (one inotify descriptor, steady timers, descriptor readiness): nothing
// polls and nothing wakes up periodically, except where a file can only be polled.
#pragma once

#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/events/file_watches.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace rotavist::web {

class AsioEventLoop : public platform::EventLoop {
public:
    struct Options {
        // false polls every watched file at its interval, as on a system without inotify.
        bool useChangeNotification = true;
    };

    explicit AsioEventLoop(boost::asio::io_context& context);
    AsioEventLoop(boost::asio::io_context& context, Options options);
    ~AsioEventLoop() override;
    AsioEventLoop(const AsioEventLoop&) = delete;
    AsioEventLoop& operator=(const AsioEventLoop&) = delete;

    void post(Task task) override;
    Id watchFile(const std::string& path, Task onChange,
                 std::chrono::milliseconds pollInterval) override;
    void unwatch(Id watch) override;
    Id startTimer(std::chrono::milliseconds interval, Task task) override;
    void stopTimer(Id timer) override;
    Id watchReadable(int fd, Task onReadable) override;
    void unwatchReadable(Id watch) override;

    // Runs the handlers that are ready (posted tasks, file changes, readable descriptors, due
    // timers) until none is; while work is expected, waits for it (at most kLongestAwait). A
    // callback's exception leaves this call and keeps the rest pending.
    void runUntilIdle() override;

    bool hasChangeNotification() const { return m_files.descriptor() >= 0; }
    bool isPolled(Id watch) const { return m_files.isPolled(watch); }

    static constexpr std::chrono::milliseconds kLongestAwait{10'000};

private:
    struct Timer;
    struct Readable;

    void awaitNotifications();
    void schedulePoll();
    void deliverChanges();
    void armTimer(Id id);
    void awaitReadable(Id id);
    void deliverReadable(Id id);
    void waitForEvents(std::chrono::steady_clock::time_point deadline);

    boost::asio::io_context& m_context;
    platform::FileWatches m_files;
    // The inotify descriptor as the context waits on it; released, not closed, at the end.
    boost::asio::posix::stream_descriptor m_notifications;
    boost::asio::steady_timer m_pollTimer;
    std::optional<std::chrono::steady_clock::time_point> m_pollArmedFor;
    bool m_deliveryPosted = false;
    Id m_nextId = 1;
    std::map<Id, std::shared_ptr<Timer>> m_timers;
    std::map<Id, std::shared_ptr<Readable>> m_readables;
    // Handlers still queued on the context hold this, and run only while it says the loop lives.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace rotavist::web
