/*
 * Runs posted tasks, timers, file watches and descriptor watches as handlers on the io_context it
 * is given. Handlers can outlive the loop in the context's queue, so each captures the shared
 * m_alive flag and checks it before touching the loop. File changes come into m_files by
 * notification or by a poll timer and leave through deliverChanges. Timers and readables are
 * looked up by id when they fire, so one stopped in the meantime is passed over. runUntilIdle
 * drives all this until no expected work is left or its time is up.
 */
#include "rotavist/web/server/asio_event_loop.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <vector>

#include <poll.h>

namespace rotavist::web {

namespace asio = boost::asio;

namespace {

using Clock = std::chrono::steady_clock;

// A timer with a zero or negative interval would be due again as soon as it was armed, and could
// keep the context's poll in runUntilIdle from returning.
constexpr std::chrono::milliseconds kShortestInterval{1};

// Calls the function when it leaves the scope, also by an exception.
template <typename Function> class OnExit {
public:
    explicit OnExit(Function function) : m_function(std::move(function)) {}
    ~OnExit() { m_function(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    Function m_function;
};

} // namespace

struct AsioEventLoop::Timer {
    explicit Timer(asio::io_context& context) : timer(context) {}
    asio::steady_timer timer;
    std::chrono::milliseconds interval{};
    std::shared_ptr<Task> task;
    Clock::time_point next;
};

struct AsioEventLoop::Readable {
    Readable(asio::io_context& context, int fd) : descriptor(context, fd) {}
    ~Readable() {
        // Releasing also cancels a pending wait; its handler then gets an error and does not wait
        // again.
        descriptor.release(); // the descriptor is its owner's
    }
    asio::posix::stream_descriptor descriptor;
    std::shared_ptr<Task> task;
};

AsioEventLoop::AsioEventLoop(asio::io_context& context) : AsioEventLoop(context, Options{}) {}

AsioEventLoop::AsioEventLoop(asio::io_context& context, Options options)
    : m_context(context), m_files(options.useChangeNotification), m_notifications(context),
      m_pollTimer(context) {
    // A negative descriptor means there are no notifications to wait for; changes are then found
    // by polling alone.
    if (m_files.descriptor() >= 0) {
        m_notifications.assign(m_files.descriptor());
        awaitNotifications();
    }
}

// Cancelled waits still complete later on the context, where their handlers find the flag lowered
// instead of using a destroyed loop. The context has to outlive the loop, since the timers and
// descriptors released here are registered with it.
AsioEventLoop::~AsioEventLoop() {
    *m_alive = false;
    m_timers.clear();
    m_readables.clear();
    if (m_notifications.is_open()) {
        m_notifications.release(); // FileWatches closes it
    }
}

void AsioEventLoop::post(Task task) {
    if (!task) {
        return;
    }
    // The task runs in a later turn of the context, not inside this call, and is dropped if the
    // loop is gone by then.
    asio::post(m_context, [alive = m_alive, task = std::move(task)] {
        if (*alive) {
            task();
        }
    });
}

platform::EventLoop::Id AsioEventLoop::watchFile(const std::string& path, Task onChange,
                                                 std::chrono::milliseconds pollInterval) {
    const Id id = m_nextId++;
    m_files.add(id, path, std::move(onChange), pollInterval);
    schedulePoll();
    return id;
}

void AsioEventLoop::unwatch(Id watch) {
    m_files.remove(watch);
    schedulePoll();
}

void AsioEventLoop::awaitNotifications() {
    m_notifications.async_wait(asio::posix::stream_descriptor::wait_read,
                               [this, alive = m_alive](const boost::system::error_code& error) {
                                   if (!*alive || error) {
                                       return;
                                   }
                                   // Waiting again comes first, so an exception from the steps
                                   // below does not end the notifications.
                                   awaitNotifications();
                                   m_files.readNotifications();
                                   schedulePoll(); // a folder that went away is polled now
                                   deliverChanges();
                               });
}

// Keeps one wait armed for the time m_files next wants a poll. m_pollArmedFor holds that time and
// is empty when no wait is pending, so calling this after every change to the watches costs
// little.
void AsioEventLoop::schedulePoll() {
    const auto next = m_files.nextPoll();
    if (next == m_pollArmedFor) {
        return;
    }
    m_pollArmedFor = next;
    if (!next) {
        m_pollTimer.cancel();
        return;
    }
    // Setting a new expiry cancels the wait before it, whose handler returns on the error.
    m_pollTimer.expires_at(*next);
    m_pollTimer.async_wait([this, alive = m_alive](const boost::system::error_code& error) {
        if (!*alive || error) {
            return;
        }
        // Cleared before rescheduling, or an unchanged due time would pass for one still armed and
        // no wait would follow.
        m_pollArmedFor.reset();
        m_files.poll(Clock::now(), false);
        schedulePoll();
        deliverChanges();
    });
}

void AsioEventLoop::deliverChanges() {
    if (m_deliveryPosted || !m_files.hasChanges()) {
        return;
    }
    m_deliveryPosted = true;
    // One change per handler, the next already queued, so a callback that throws leaves the
    // rest to be delivered.
    asio::post(m_context, [this, alive = m_alive] {
        if (!*alive) {
            return;
        }
        // Lowered before the callback runs, so that a runUntilIdle called from within it can queue
        // the next delivery.
        m_deliveryPosted = false;
        if (!m_files.hasChanges()) {
            return;
        }
        const OnExit next([this] { deliverChanges(); });
        m_files.deliverOne();
    });
}

platform::EventLoop::Id AsioEventLoop::startTimer(std::chrono::milliseconds interval, Task task) {
    const Id id = m_nextId++;
    auto timer = std::make_shared<Timer>(m_context);
    timer->interval = std::max(interval, kShortestInterval);
    timer->task = std::make_shared<Task>(std::move(task));
    // armTimer adds the interval, so the first expiry falls one interval from now.
    timer->next = Clock::now();
    m_timers.emplace(id, std::move(timer));
    armTimer(id);
    return id;
}

void AsioEventLoop::armTimer(Id id) {
    const auto found = m_timers.find(id);
    if (found == m_timers.end()) {
        return;
    }
    Timer& timer = *found->second;
    // A loop that was busy for a while fires once, not once per missed interval.
    const auto now = Clock::now();
    // Counting from the due time, not from now, keeps lateness from adding up. With 100 ms, a
    // timer due at 200 and handled at 230 is next due at 300; handled at 450, it has missed 300
    // and is next due at 550.
    timer.next += timer.interval;
    if (timer.next <= now) {
        timer.next = now + timer.interval;
    }
    timer.timer.expires_at(timer.next);
    timer.timer.async_wait([this, alive = m_alive, id](const boost::system::error_code& error) {
        if (!*alive || error) {
            return;
        }
        const auto found = m_timers.find(id);
        if (found == m_timers.end()) {
            return; // stopped while the expiry was queued
        }
        // The shared copy keeps the task alive while it runs, even if it stops its own timer.
        const std::shared_ptr<Task> task = found->second->task;
        // Armed before the task runs, so the timer goes on if the task throws, and a nested
        // runUntilIdle sees the next expiry.
        armTimer(id);
        (*task)();
    });
}

void AsioEventLoop::stopTimer(Id timer) {
    const auto found = m_timers.find(timer);
    if (found != m_timers.end()) {
        found->second->timer.cancel();
        m_timers.erase(found);
    }
}

platform::EventLoop::Id AsioEventLoop::watchReadable(int fd, Task onReadable) {
    const Id id = m_nextId++;
    auto readable = std::make_shared<Readable>(m_context, fd);
    readable->task = std::make_shared<Task>(std::move(onReadable));
    m_readables.emplace(id, std::move(readable));
    awaitReadable(id);
    return id;
}

void AsioEventLoop::awaitReadable(Id id) {
    const auto found = m_readables.find(id);
    if (found == m_readables.end()) {
        return;
    }
    // The context is told of new data only (edge-triggered): what the task left unread calls
    // it again at once.
    pollfd ready{found->second->descriptor.native_handle(), POLLIN, 0};
    // A zero timeout only looks. A hang-up or error counts as ready too, so the task is also
    // called for those.
    if (::poll(&ready, 1, 0) > 0) {
        // Posted rather than called: deliverReadable ends by coming back here, and a direct call
        // would recurse for as long as data is left.
        asio::post(m_context, [this, alive = m_alive, id] {
            if (*alive) {
                deliverReadable(id);
            }
        });
        return;
    }
    found->second->descriptor.async_wait(
        asio::posix::stream_descriptor::wait_read,
        [this, alive = m_alive, id](const boost::system::error_code& error) {
            if (*alive && !error) {
                deliverReadable(id);
            }
        });
}

void AsioEventLoop::deliverReadable(Id id) {
    const auto found = m_readables.find(id);
    if (found == m_readables.end()) {
        return;
    }
    // Held here because the task may unwatch itself; awaitReadable then finds no entry and stops.
    const std::shared_ptr<Task> task = found->second->task;
    // Waiting again only after the task has read, or it would be called at once.
    const OnExit again([this, id] { awaitReadable(id); });
    (*task)();
}

void AsioEventLoop::unwatchReadable(Id watch) {
    m_readables.erase(watch);
}

void AsioEventLoop::runUntilIdle() {
    const auto awaitUntil = Clock::now() + kLongestAwait;
    // Changes that happened before this call, even if the context has not looked yet.
    m_files.readNotifications();
    m_files.poll(Clock::now(), true);
    schedulePoll();
    deliverChanges();
    for (;;) {
        // A stopped context runs no handlers until it is restarted, and it also stops when it runs
        // out of work.
        if (m_context.stopped()) {
            m_context.restart();
        }
        // Handlers that ran may have queued more, so idleness and the deadline are judged only
        // after a pass that ran none.
        if (m_context.poll() > 0) {
            continue;
        }
        if (expectedWork() == 0 || Clock::now() >= awaitUntil) {
            return;
        }
        waitForEvents(awaitUntil);
    }
}

// Sleeps until a descriptor is ready or the earliest of the deadline, the timers and the next file
// poll. It runs no handlers, and the reason for waking does not matter, since the caller polls the
// context again in any case.
void AsioEventLoop::waitForEvents(Clock::time_point deadline) {
    // The context cannot be run from inside one of its handlers (only polled), and this may be
    // one: wait on what the loop's own work comes from, its descriptors and timers.
    std::vector<pollfd> descriptors;
    if (m_files.descriptor() >= 0)
        descriptors.push_back({m_files.descriptor(), POLLIN, 0});
    for (const auto& [id, readable] : m_readables)
        descriptors.push_back({readable->descriptor.native_handle(), POLLIN, 0});
    auto wake = deadline;
    for (const auto& [id, timer] : m_timers)
        wake = std::min(wake, timer->next);
    if (const auto poll = m_files.nextPoll())
        wake = std::min(wake, *poll);
    // Rounded up, since 0.4 ms cut to 0 would make the caller spin until the timer was due. A time
    // already past gives 0 and no sleep.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
        std::max(wake - Clock::now(), Clock::duration::zero()));
    ::poll(descriptors.data(), descriptors.size(), static_cast<int>(wait.count()));
}

} // namespace rotavist::web
