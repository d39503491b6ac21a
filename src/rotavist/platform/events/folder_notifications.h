// Change notification for the folders of watched files: one inotify descriptor, one inotify
// watch per folder however many of its files are watched, read without blocking. The loops keep
// which files they watch and match the events to them by folder and name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rotavist::platform {

class FolderNotifications {
public:
    struct Event {
        enum class Kind {
            File,       // something happened to the file `name` of `folder`
            FolderGone, // the folder left its path; its watch has ended
            Lost,       // events were lost: every watched file may have changed
        };
        Kind kind;
        int folder = -1;
        std::string_view name;
    };

    // fileEvents: the inotify events of a folder's files that count as a change. Without
    // enabled, or where inotify is not available, nothing is watched (descriptor() is -1).
    FolderNotifications(std::uint32_t fileEvents, bool enabled);
    ~FolderNotifications();
    FolderNotifications(const FolderNotifications&) = delete;
    FolderNotifications& operator=(const FolderNotifications&) = delete;

    // The descriptor to wait on for reading, -1 without change notification.
    int descriptor() const { return m_fd; }

    // The folder's watch, shared and counted by its users, or -1 when it cannot be watched
    // (missing, no folder, no change notification).
    int watch(const std::string& folder);
    // One user less of the watch; the last ends it.
    void release(int folder);

    // Tells every pending event, in order, without blocking.
    void read(const std::function<void(const Event&)>& tell);

private:
    int m_fd = -1;
    std::uint32_t m_mask = 0;
    std::map<int, int> m_users;
};

} // namespace rotavist::platform
