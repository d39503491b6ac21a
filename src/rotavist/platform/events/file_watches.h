// The file watches of a loop without one of its own: inotify on each file's directory (one
// inotify watch serves every file of a directory), and polling where that is not available
// (no inotify, a directory that does not exist yet or went away). The loop waits for the
// descriptor to be readable and for the next poll, then asks which watches changed.
#pragma once

#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/events/file_state.h"
#include "rotavist/platform/events/folder_notifications.h"

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace rotavist::platform {

class FileWatches {
public:
    using Clock = std::chrono::steady_clock;
    using Id = EventLoop::Id;

    // false polls every watched file at its interval, as on a system without inotify.
    explicit FileWatches(bool useChangeNotification);
    FileWatches(const FileWatches&) = delete;
    FileWatches& operator=(const FileWatches&) = delete;

    // The id is the loop's, unique among its watches.
    void add(Id id, const std::string& path, EventLoop::Task onChange,
             std::chrono::milliseconds pollInterval);
    void remove(Id id);

    // The inotify descriptor to wait on for reading, -1 without change notification.
    int descriptor() const { return m_folders.descriptor(); }
    bool isPolled(Id id) const;

    // Notes the changes the descriptor has told of, without blocking.
    void readNotifications();
    // Looks at the polled watches that are due (all of them with ignoreInterval).
    void poll(Clock::time_point now, bool ignoreInterval);
    // When the next polled watch is due; none while every watch is notified.
    std::optional<Clock::time_point> nextPoll() const;

    bool hasChanges() const { return !m_changed.empty(); }
    // Calls the callback of one changed watch, each change once; false when none is left.
    bool deliverOne();

private:
    struct Watch {
        std::string path;
        std::string directory;
        std::string name; // the file name that events of the directory are filtered by
        std::shared_ptr<EventLoop::Task> onChange;
        std::chrono::milliseconds interval;
        int descriptor = -1; // inotify watch of the directory, -1 while polled
        FileState last;      // what polling compares with
        Clock::time_point nextPoll;
    };

    bool attach(Watch& watch);
    void detach(Watch& watch);
    void markChanged(Id id);

    FolderNotifications m_folders;
    std::map<Id, Watch> m_watches;
    std::deque<Id> m_changed; // watches with a change not yet delivered, each once
};

} // namespace rotavist::platform
