/*
 * Runs callbacks on one thread around poll(). Waiting notes the readable descriptors, FileWatches
 * notes the changed files and post queues tasks; the deliver functions then take one item at a
 * time and run it through dispatch, which also runs what the callback queued after itself.
 * runUntilIdle drains what is pending, while runFor goes on until its deadline or quit(). File
 * watches, timers and readable watches draw their ids from one counter that starts at 1, which
 * leaves 0 free to mark the inotify descriptor while waiting.
 */
#include "rotavist/platform/events/headless_event_loop.h"

#include <algorithm>
#include <vector>

#include <poll.h>

namespace rotavist::platform {

namespace {

constexpr std::chrono::milliseconds kShortestInterval{1};
// poll() takes an int of milliseconds; longer waits are cut into pieces.
constexpr std::chrono::milliseconds kLongestWait{3'600'000};

} // namespace

HeadlessEventLoop::HeadlessEventLoop() : HeadlessEventLoop(Options{}) {}

HeadlessEventLoop::HeadlessEventLoop(Options options) : m_files(options.useChangeNotification) {}

HeadlessEventLoop::~HeadlessEventLoop() = default;

void HeadlessEventLoop::post(Task task) {
    // An empty function is dropped here, since calling it later would throw.
    if (task) {
        m_tasks.push_back(std::move(task));
    }
}

EventLoop::Id HeadlessEventLoop::watchFile(const std::string& path, Task onChange,
                                           std::chrono::milliseconds pollInterval) {
    const Id id = m_nextId++;
    m_files.add(id, path, std::move(onChange), pollInterval);
    return id;
}

void HeadlessEventLoop::unwatch(Id watch) {
    m_files.remove(watch);
}

EventLoop::Id HeadlessEventLoop::startTimer(std::chrono::milliseconds interval, Task task) {
    Timer timer;
    timer.interval = std::max(interval, kShortestInterval);
    timer.task = std::make_shared<Task>(std::move(task));
    timer.next = Clock::now() + timer.interval;
    const Id id = m_nextId++;
    m_timers.emplace(id, std::move(timer));
    return id;
}

void HeadlessEventLoop::stopTimer(Id timer) {
    m_timers.erase(timer);
}

EventLoop::Id HeadlessEventLoop::watchReadable(int fd, Task onReadable) {
    const Id id = m_nextId++;
    m_readables.emplace(id, Readable{fd, std::make_shared<Task>(std::move(onReadable))});
    return id;
}

void HeadlessEventLoop::unwatchReadable(Id watch) {
    m_readables.erase(watch);
    // Readiness already noted is dropped too, or a removed watch would keep the loop from counting
    // as idle.
    std::erase(m_ready, watch);
}

bool HeadlessEventLoop::isPolled(Id watch) const {
    return m_files.isPolled(watch);
}

void HeadlessEventLoop::runUntilIdle() {
    // Fixed once, so the limit covers all waiting in this call together, not each wait by itself.
    const auto awaitUntil = Clock::now() + kLongestAwait;
    for (;;) {
        // A zero timeout only collects the descriptors that are ready now.
        waitForEvents(std::chrono::milliseconds(0));
        m_files.readNotifications();
        auto now = Clock::now();
        m_files.poll(now, true);
        if (!m_files.hasChanges() && m_tasks.empty() && m_ready.empty()) {
            if (expectedWork() == 0 || now >= awaitUntil) {
                return;
            }
            fireDueTimers(now);
            // A timer may have posted a task; then the loop goes round at once instead of
            // sleeping.
            if (m_tasks.empty()) {
                now = Clock::now();
                // Rounded up, so that 0.4 ms left waits 1 ms; rounding down to 0 would spin until
                // the time came.
                waitForEvents(std::chrono::ceil<std::chrono::milliseconds>(
                    std::max(nextWakeUp(awaitUntil) - now, Clock::duration::zero())));
            }
            continue;
        }
        while (deliverOneChange()) {
        }
        while (deliverOneReadable()) {
        }
        while (runOneTask()) {
        }
    }
}

void HeadlessEventLoop::runFor(std::chrono::milliseconds duration) {
    m_quit = false;
    const auto deadline = Clock::now() + duration;
    for (;;) {
        // Descriptors found ready by the wait at the end of a round are delivered in the next one.
        m_files.readNotifications();
        auto now = Clock::now();
        m_files.poll(now, false);
        fireDueTimers(now);
        while (!m_quit && deliverOneChange()) {
        }
        while (!m_quit && deliverOneReadable()) {
        }
        // A task that keeps posting tasks must not hold the loop past its time.
        while (!m_quit && Clock::now() < deadline && runOneTask()) {
        }
        now = Clock::now();
        if (m_quit || now >= deadline) {
            break;
        }
        std::chrono::milliseconds wait{0};
        if (m_tasks.empty() && !m_files.hasChanges() && m_ready.empty()) {
            // With 2.3 ms to the next timer, poll or deadline this waits 3 ms. A time already past
            // gives a negative wait, which waitForEvents takes as 0.
            wait =
                std::min(std::chrono::ceil<std::chrono::milliseconds>(nextWakeUp(deadline) - now),
                         kLongestWait);
        }
        waitForEvents(wait);
    }
    // fireDueTimers also stops on m_quit, so a flag left set would hold back timers in a later
    // runUntilIdle.
    m_quit = false;
}

void HeadlessEventLoop::waitForEvents(std::chrono::milliseconds timeout) {
    std::vector<pollfd> descriptors;
    std::vector<Id> ids;
    if (m_files.descriptor() >= 0) {
        descriptors.push_back({m_files.descriptor(), POLLIN, 0});
        ids.push_back(0);
    }
    for (const auto& [id, readable] : m_readables) {
        // A descriptor already noted is left out: this keeps each id in m_ready once and lets
        // poll() sleep although its data is still unread.
        if (std::find(m_ready.begin(), m_ready.end(), id) == m_ready.end()) {
            descriptors.push_back({readable.fd, POLLIN, 0});
            ids.push_back(id);
        }
    }
    const int count = ::poll(descriptors.data(), descriptors.size(),
                             static_cast<int>(std::max<std::int64_t>(timeout.count(), 0)));
    // A timeout and an interrupted wait end alike, with nothing noted; the callers work out their
    // next wait afresh.
    if (count <= 0) {
        return;
    }
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        // Hangup and error count as readable, so the callback gets to see the end of its
        // descriptor. Id 0, inotify, only wakes the wait; readNotifications reads its events.
        if (ids[i] != 0 && (descriptors[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            m_ready.push_back(ids[i]);
        }
    }
}

bool HeadlessEventLoop::deliverOneChange() {
    bool delivered = false;
    dispatch([&] { delivered = m_files.deliverOne(); });
    return delivered;
}

bool HeadlessEventLoop::deliverOneReadable() {
    while (!m_ready.empty()) {
        const Id id = m_ready.front();
        // Taken off before the callback, so the next wait can note the descriptor again if data is
        // left.
        m_ready.pop_front();
        const auto found = m_readables.find(id);
        if (found == m_readables.end()) {
            continue;
        }
        // Holding the task keeps it alive if the callback removes its own watch.
        const std::shared_ptr<Task> onReadable = found->second.onReadable;
        dispatch(*onReadable);
        return true;
    }
    return false;
}

bool HeadlessEventLoop::runOneTask() {
    if (m_tasks.empty()) {
        return false;
    }
    // Moved out and popped before it runs, because the task may post others, and if it throws it
    // is not run again.
    Task task = std::move(m_tasks.front());
    m_tasks.pop_front();
    dispatch(task);
    return true;
}

void HeadlessEventLoop::fireDueTimers(Clock::time_point now) {
    // The ids are gathered first because callbacks may start or stop timers; one started here
    // waits for a later round.
    std::vector<Id> due;
    for (const auto& [id, timer] : m_timers) {
        if (timer.next <= now) {
            due.push_back(id);
        }
    }
    for (const Id id : due) {
        if (m_quit) {
            return;
        }
        const auto found = m_timers.find(id);
        if (found == m_timers.end()) {
            continue; // stopped by an earlier callback
        }
        Timer& timer = found->second;
        // A loop that was not run for a while fires once, not once per missed interval.
        timer.next += timer.interval;
        // With an interval of 10 and next at 100, a call at 105 sets 110 and keeps the rhythm; a
        // call at 135 finds 110 already past and sets 145.
        if (timer.next <= now) {
            timer.next = now + timer.interval;
        }
        // The next time is set and the task held before the callback, which may stop this timer
        // and so end the reference.
        const std::shared_ptr<Task> task = timer.task;
        dispatch(*task);
    }
}

HeadlessEventLoop::Clock::time_point
HeadlessEventLoop::nextWakeUp(Clock::time_point deadline) const {
    auto wake = deadline;
    for (const auto& [id, timer] : m_timers) {
        wake = std::min(wake, timer.next);
    }
    if (const auto poll = m_files.nextPoll()) {
        wake = std::min(wake, *poll);
    }
    return wake;
}

} // namespace rotavist::platform
