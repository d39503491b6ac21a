/*
 * Turns raw inotify records into three kinds of event: a file changed, a folder is gone, or events
 * were lost. inotify returns the same descriptor when a folder is watched again, so m_users counts
 * the users of each and the kernel watch ends with the last one.
 */
#include "rotavist/platform/events/folder_notifications.h"

#include <cerrno>
#include <climits>

#include <sys/inotify.h>
#include <unistd.h>

namespace rotavist::platform {

FolderNotifications::FolderNotifications(std::uint32_t fileEvents, bool enabled)
    // The folder itself going away ends the watch of its files.
    : m_mask(fileEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) {
    if (enabled)
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

FolderNotifications::~FolderNotifications() {
    if (m_fd >= 0)
        ::close(m_fd); // drops every inotify watch with it
}

int FolderNotifications::watch(const std::string& folder) {
    if (m_fd < 0)
        return -1;
    const int descriptor = ::inotify_add_watch(m_fd, folder.c_str(), m_mask);
    if (descriptor >= 0)
        ++m_users[descriptor];
    return descriptor;
}

void FolderNotifications::release(int folder) {
    const auto users = m_users.find(folder);
    // A descriptor that is no longer counted, as after FolderGone, is ignored.
    if (users != m_users.end() && --users->second == 0) {
        ::inotify_rm_watch(m_fd, folder);
        m_users.erase(users);
    }
}

void FolderNotifications::read(const std::function<void(const Event&)>& tell) {
    if (m_fd < 0)
        return;
    // Holds at least 16 records with the longest names; the alignment is needed to read them in
    // place as inotify_event.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return; // EAGAIN: nothing more is pending
        for (const char* at = buffer; at < buffer + count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // The length of the name includes its padding, so this lands on the next record.
            at += sizeof(inotify_event) + event->len;
            if (event->mask & IN_Q_OVERFLOW) {
                tell({Event::Kind::Lost, -1, {}});
            } else if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                // A folder moved away is still watched where it went: that watch is ended too.
                if (m_users.erase(event->wd) != 0 && (event->mask & IN_MOVE_SELF))
                    ::inotify_rm_watch(m_fd, event->wd);
                // A deleted folder is told twice, for IN_DELETE_SELF and then IN_IGNORED; the
                // receiver must bear the repeat.
                tell({Event::Kind::FolderGone, event->wd, {}});
            } else if (event->len != 0) {
                // The name points into the buffer and is valid only during this call.
                tell({Event::Kind::File, event->wd, std::string_view(event->name)});
            }
        }
    }
}

} // namespace rotavist::platform
