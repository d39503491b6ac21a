#include "rotavist/platform/events/file_watches.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string_view>

#include <sys/inotify.h>
#include <unistd.h>

namespace rotavist::platform {

namespace {

// Everything that can make a file of the directory appear, change or vanish, and the
// directory itself going away (its files go with it).
constexpr std::uint32_t kDirectoryMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE |
                                         IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

constexpr std::chrono::milliseconds kShortestInterval{1};

} // namespace

FileWatches::FileWatches(bool useChangeNotification) {
    if (useChangeNotification) {
        m_inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
}

FileWatches::~FileWatches() {
    if (m_inotifyFd >= 0) {
        ::close(m_inotifyFd); // drops every inotify watch with it
    }
}

void FileWatches::add(Id id, const std::string& path, EventLoop::Task onChange,
                      std::chrono::milliseconds pollInterval) {
    const std::filesystem::path file(path);
    Watch watch;
    watch.path = path;
    watch.directory = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    watch.name = file.filename().string();
    watch.onChange = std::make_shared<EventLoop::Task>(std::move(onChange));
    watch.interval = std::max(pollInterval, kShortestInterval);
    watch.last = fileStateOf(path);
    watch.nextPoll = Clock::now() + watch.interval;
    attach(watch);
    m_watches.emplace(id, std::move(watch));
}

void FileWatches::remove(Id id) {
    const auto found = m_watches.find(id);
    if (found == m_watches.end()) {
        return;
    }
    detach(found->second);
    m_watches.erase(found);
    std::erase(m_changed, id);
}

bool FileWatches::isPolled(Id id) const {
    const auto found = m_watches.find(id);
    return found != m_watches.end() && found->second.descriptor < 0;
}

bool FileWatches::attach(Watch& watch) {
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

void FileWatches::detach(Watch& watch) {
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

void FileWatches::readNotifications() {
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

void FileWatches::poll(Clock::time_point now, bool ignoreInterval) {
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

std::optional<FileWatches::Clock::time_point> FileWatches::nextPoll() const {
    std::optional<Clock::time_point> next;
    for (const auto& [id, watch] : m_watches) {
        if (watch.descriptor < 0 && (!next || watch.nextPoll < *next)) {
            next = watch.nextPoll;
        }
    }
    return next;
}

void FileWatches::markChanged(Id id) {
    if (std::find(m_changed.begin(), m_changed.end(), id) == m_changed.end()) {
        m_changed.push_back(id);
    }
}

bool FileWatches::deliverOne() {
    while (!m_changed.empty()) {
        const Id id = m_changed.front();
        m_changed.pop_front();
        const auto found = m_watches.find(id);
        if (found == m_watches.end()) {
            continue;
        }
        // Held here, so a callback may unwatch itself.
        const std::shared_ptr<EventLoop::Task> onChange = found->second.onChange;
        (*onChange)();
        return true;
    }
    return false;
}

} // namespace rotavist::platform
