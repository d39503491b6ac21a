#include "rotavist/platform/events/headless_event_loop.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace rotavist::platform {

namespace {

// Everything that can make a file of the directory appear, change or vanish, and the
// directory itself going away (its files go with it).
constexpr std::uint32_t kDirectoryMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE |
                                         IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

constexpr std::chrono::milliseconds kShortestInterval{1};
// poll() takes an int of milliseconds; longer waits are cut into pieces.
constexpr std::chrono::milliseconds kLongestWait{3'600'000};

} // namespace

HeadlessEventLoop::HeadlessEventLoop() : HeadlessEventLoop(Options{}) {}

HeadlessEventLoop::HeadlessEventLoop(Options options) {
    if (options.useChangeNotification) {
        m_inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
}

HeadlessEventLoop::~HeadlessEventLoop() {
    if (m_inotifyFd >= 0) {
        ::close(m_inotifyFd); // drops every inotify watch with it
    }
}

void HeadlessEventLoop::post(Task task) {
    if (task) {
        m_tasks.push_back(std::move(task));
    }
}

EventLoop::Id HeadlessEventLoop::watchFile(const std::string& path, Task onChange,
                                           std::chrono::milliseconds pollInterval) {
    const std::filesystem::path file(path);
    Watch watch;
    watch.path = path;
    watch.directory = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    watch.name = file.filename().string();
    watch.onChange = std::make_shared<Task>(std::move(onChange));
    watch.interval = std::max(pollInterval, kShortestInterval);
    watch.last = fileStateOf(path);
    watch.nextPoll = Clock::now() + watch.interval;
    attach(watch);
    const Id id = m_nextId++;
    m_watches.emplace(id, std::move(watch));
    return id;
}

void HeadlessEventLoop::unwatch(Id watch) {
    const auto found = m_watches.find(watch);
    if (found == m_watches.end()) {
        return;
    }
    detach(found->second);
    m_watches.erase(found);
    std::erase(m_changed, watch);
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
    std::erase(m_ready, watch);
}

bool HeadlessEventLoop::isPolled(Id watch) const {
    const auto found = m_watches.find(watch);
    return found != m_watches.end() && found->second.descriptor < 0;
}

void HeadlessEventLoop::runUntilIdle() {
    const auto awaitUntil = Clock::now() + kLongestAwait;
    for (;;) {
        waitForEvents(std::chrono::milliseconds(0));
        readNotifications();
        auto now = Clock::now();
        pollWatches(now, true);
        if (m_changed.empty() && m_tasks.empty() && m_ready.empty()) {
            if (expectedWork() == 0 || now >= awaitUntil) {
                return;
            }
            fireDueTimers(now);
            if (m_tasks.empty()) {
                now = Clock::now();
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
        readNotifications();
        auto now = Clock::now();
        pollWatches(now, false);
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
        if (m_tasks.empty() && m_changed.empty() && m_ready.empty()) {
            wait =
                std::min(std::chrono::ceil<std::chrono::milliseconds>(nextWakeUp(deadline) - now),
                         kLongestWait);
        }
        waitForEvents(wait);
    }
    m_quit = false;
}

void HeadlessEventLoop::waitForEvents(std::chrono::milliseconds timeout) {
    std::vector<pollfd> descriptors;
    std::vector<Id> ids;
    if (m_inotifyFd >= 0) {
        descriptors.push_back({m_inotifyFd, POLLIN, 0});
        ids.push_back(0);
    }
    for (const auto& [id, readable] : m_readables) {
        if (std::find(m_ready.begin(), m_ready.end(), id) == m_ready.end()) {
            descriptors.push_back({readable.fd, POLLIN, 0});
            ids.push_back(id);
        }
    }
    const int count = ::poll(descriptors.data(), descriptors.size(),
                             static_cast<int>(std::max<std::int64_t>(timeout.count(), 0)));
    if (count <= 0) {
        return;
    }
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        if (ids[i] != 0 && (descriptors[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            m_ready.push_back(ids[i]);
        }
    }
}

bool HeadlessEventLoop::deliverOneReadable() {
    while (!m_ready.empty()) {
        const Id id = m_ready.front();
        m_ready.pop_front();
        const auto found = m_readables.find(id);
        if (found == m_readables.end()) {
            continue;
        }
        const std::shared_ptr<Task> onReadable = found->second.onReadable;
        (*onReadable)();
        return true;
    }
    return false;
}

bool HeadlessEventLoop::attach(Watch& watch) {
    if (m_inotifyFd < 0 || watch.descriptor >= 0) {
        return watch.descriptor >= 0;
    }
    const int descriptor =
        ::inotify_add_watch(m_inotifyFd, watch.directory.c_str(), kDirectoryMask);
    if (descriptor < 0) {
        return false;
    }
    watch.descriptor = descriptor;
    ++m_descriptorUsers[descriptor];
    return true;
}

void HeadlessEventLoop::detach(Watch& watch) {
    if (watch.descriptor < 0) {
        return;
    }
    const auto users = m_descriptorUsers.find(watch.descriptor);
    if (users != m_descriptorUsers.end() && --users->second == 0) {
        ::inotify_rm_watch(m_inotifyFd, watch.descriptor);
        m_descriptorUsers.erase(users);
    }
    watch.descriptor = -1;
}

void HeadlessEventLoop::readNotifications() {
    if (m_inotifyFd < 0) {
        return;
    }
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t count = ::read(m_inotifyFd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return; // EAGAIN: nothing more is pending
        }
        for (const char* at = buffer; at < buffer + count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + event->len;
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were lost: every notified file may have changed.
                for (auto& [id, watch] : m_watches) {
                    if (watch.descriptor >= 0) {
                        markChanged(id);
                    }
                }
                continue;
            }
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                // The directory is gone from its path: poll until it is back.
                const bool stillWatched = (event->mask & IN_MOVE_SELF) != 0;
                if (m_descriptorUsers.erase(event->wd) != 0 && stillWatched) {
                    ::inotify_rm_watch(m_inotifyFd, event->wd);
                }
                const auto now = Clock::now();
                for (auto& [id, watch] : m_watches) {
                    if (watch.descriptor == event->wd) {
                        watch.descriptor = -1;
                        watch.last = fileStateOf(watch.path);
                        watch.nextPoll = now + watch.interval;
                        markChanged(id);
                    }
                }
                continue;
            }
            if (event->len == 0) {
                continue;
            }
            const std::string_view name(event->name);
            for (const auto& [id, watch] : m_watches) {
                if (watch.descriptor == event->wd && watch.name == name) {
                    markChanged(id);
                }
            }
        }
    }
}

void HeadlessEventLoop::pollWatches(Clock::time_point now, bool ignoreInterval) {
    for (auto& [id, watch] : m_watches) {
        if (watch.descriptor >= 0 || (!ignoreInterval && now < watch.nextPoll)) {
            continue;
        }
        watch.nextPoll = now + watch.interval;
        // Attach before comparing, so nothing between the two is missed.
        attach(watch);
        const FileState state = fileStateOf(watch.path);
        if (state != watch.last) {
            watch.last = state;
            markChanged(id);
        }
    }
}

void HeadlessEventLoop::markChanged(Id watch) {
    if (std::find(m_changed.begin(), m_changed.end(), watch) == m_changed.end()) {
        m_changed.push_back(watch);
    }
}

bool HeadlessEventLoop::deliverOneChange() {
    while (!m_changed.empty()) {
        const Id id = m_changed.front();
        m_changed.pop_front();
        const auto found = m_watches.find(id);
        if (found == m_watches.end()) {
            continue;
        }
        // Held here, so a callback may unwatch itself.
        const std::shared_ptr<Task> onChange = found->second.onChange;
        (*onChange)();
        return true;
    }
    return false;
}

bool HeadlessEventLoop::runOneTask() {
    if (m_tasks.empty()) {
        return false;
    }
    Task task = std::move(m_tasks.front());
    m_tasks.pop_front();
    task();
    return true;
}

void HeadlessEventLoop::fireDueTimers(Clock::time_point now) {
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
        if (timer.next <= now) {
            timer.next = now + timer.interval;
        }
        const std::shared_ptr<Task> task = timer.task;
        (*task)();
    }
}

HeadlessEventLoop::Clock::time_point
HeadlessEventLoop::nextWakeUp(Clock::time_point deadline) const {
    auto wake = deadline;
    for (const auto& [id, timer] : m_timers) {
        wake = std::min(wake, timer.next);
    }
    for (const auto& [id, watch] : m_watches) {
        if (watch.descriptor < 0) {
            wake = std::min(wake, watch.nextPoll);
        }
    }
    return wake;
}

} // namespace rotavist::platform
