/*
 * Keeps a table of watched files and turns folder events and stat comparisons into one queue of
 * changed ids. A watch is either notified, holding its folder's descriptor, or polled, with
 * descriptor -1, and it moves between the two as its directory appears or goes away. Reading
 * notifications and polling only queue ids; callbacks run from deliverOne alone, so the table is
 * not altered while it is being walked.
 */
#include "rotavist/platform/events/file_watches.h"

#include <algorithm>
#include <filesystem>

#include <sys/inotify.h>

namespace rotavist::platform {

namespace {

// Everything that can make a file of the directory appear, change or vanish.
constexpr std::uint32_t kFileEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;

constexpr std::chrono::milliseconds kShortestInterval{1};

} // namespace

FileWatches::FileWatches(bool useChangeNotification)
    : m_folders(kFileEvents, useChangeNotification) {}

void FileWatches::add(Id id, const std::string& path, EventLoop::Task onChange,
                      std::chrono::milliseconds pollInterval) {
    const std::filesystem::path file(path);
    Watch watch;
    watch.path = path;
    // A bare name such as "a.conf" is watched through ".", while "/etc/a.conf" gives the directory
    // "/etc" and the name "a.conf".
    watch.directory = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    watch.name = file.filename().string();
    watch.onChange = std::make_shared<EventLoop::Task>(std::move(onChange));
    // A zero or negative interval becomes 1 ms, so the next poll always lies ahead of the present
    // one.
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
    // A change noted but not yet delivered goes with the watch.
    std::erase(m_changed, id);
}

bool FileWatches::isPolled(Id id) const {
    const auto found = m_watches.find(id);
    return found != m_watches.end() && found->second.descriptor < 0;
}

bool FileWatches::attach(Watch& watch) {
    // Each successful call to m_folders.watch counts one more user, so a watch that is already
    // attached must not ask again; detach gives back exactly that one.
    if (watch.descriptor < 0) {
        watch.descriptor = m_folders.watch(watch.directory);
    }
    return watch.descriptor >= 0;
}

void FileWatches::detach(Watch& watch) {
    if (watch.descriptor >= 0) {
        m_folders.release(watch.descriptor);
        watch.descriptor = -1;
    }
}

void FileWatches::readNotifications() {
    m_folders.read([this](const FolderNotifications::Event& event) {
        using Kind = FolderNotifications::Event::Kind;
        for (auto& [id, watch] : m_watches) {
            if (watch.descriptor < 0) {
                continue; // polled
            }
            switch (event.kind) {
            case Kind::Lost: // every notified file may have changed
                markChanged(id);
                break;
            case Kind::File:
                if (watch.descriptor == event.folder && watch.name == event.name) {
                    markChanged(id);
                }
                break;
            case Kind::FolderGone:
                if (watch.descriptor == event.folder) {
                    // Polled until the directory is back.
                    watch.descriptor = -1;
                    // FolderNotifications has already dropped its count for this folder, so the
                    // descriptor is forgotten here, not released. The state taken now is what the
                    // next poll compares with.
                    watch.last = fileStateOf(watch.path);
                    watch.nextPoll = Clock::now() + watch.interval;
                    markChanged(id);
                }
                break;
            }
        }
    });
}

void FileWatches::poll(Clock::time_point now, bool ignoreInterval) {
    for (auto& [id, watch] : m_watches) {
        if (watch.descriptor >= 0 || (!ignoreInterval && now < watch.nextPoll)) {
            continue;
        }
        watch.nextPoll = now + watch.interval;
        // Attach before comparing, so nothing between the two is missed.
        attach(watch);
        // This comparison runs even when attach has just succeeded: it catches a file that came
        // with its new directory, before events take over.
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
    // Several events for one file before delivery, say a create and then a close after writing,
    // end in a single callback.
    if (std::find(m_changed.begin(), m_changed.end(), id) == m_changed.end()) {
        m_changed.push_back(id);
    }
}

bool FileWatches::deliverOne() {
    while (!m_changed.empty()) {
        const Id id = m_changed.front();
        // The id leaves the queue before its callback runs, so a change noted during the callback
        // is queued afresh.
        m_changed.pop_front();
        const auto found = m_watches.find(id);
        // An id without a watch is passed over, and the search goes on to the next one.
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
