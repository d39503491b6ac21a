// The event loop of the platform interface on Qt's own: posted tasks become queued calls, files
// are watched through inotify on their directory (read when a QSocketNotifier says so) and
// timers are QTimers, so sheet changes and simulator rounds arrive on the UI thread and nothing
// wakes the process while nothing changes.
#pragma once

#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/events/file_state.h"
#include "rotavist/platform/events/folder_notifications.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QSocketNotifier;
class QTimer;

namespace rotavist::qt {

class QtEventLoop : public QObject, public platform::EventLoop {
    Q_OBJECT

public:
    // Needs a running QCoreApplication (or one created before the first event is due).
    explicit QtEventLoop(QObject* parent = nullptr);
    ~QtEventLoop() override;
    QtEventLoop(const QtEventLoop&) = delete;
    QtEventLoop& operator=(const QtEventLoop&) = delete;

    void post(Task task) override;
    // The file's directory is watched, so a file that does not exist yet or is replaced by a
    // rename is seen; every watch of one file shares one look at it. A directory that cannot
    // be watched, or that vanishes, is polled at pollInterval until it can be watched again.
    Id watchFile(const std::string& path, Task onChange,
                 std::chrono::milliseconds pollInterval) override;
    void unwatch(Id watch) override;
    Id startTimer(std::chrono::milliseconds interval, Task task) override;
    void stopTimer(Id timer) override;
    // Through a QSocketNotifier: the process sleeps until fd is readable.
    Id watchReadable(int fd, Task onReadable) override;
    void unwatchReadable(Id watch) override;

    // Posted tasks not yet run.
    int pendingCount() const { return m_pending; }
    // Processes Qt's events until no posted task or file change is pending: the host's
    // "run until idle" for snapshots, tests and benchmarks. Timers are not waited for unless
    // expected work is awaited (for at most kLongestAwait).
    // A callback's exception (none should cross) is not caught here.
    void runUntilIdle() override;
    // Whether the watch is currently polled rather than notified.
    bool isPolled(Id watch) const;

    static constexpr std::chrono::milliseconds kLongestAwait{10'000};

signals:
    // Emitted after a file's change has been told to its watches, with the watched path.
    void fileChangeDelivered(const QString& path);

protected:
    void runQueued(const Task& task) override;

private:
    // A callback of the loop, its failure caught, then what it queued after it.
    void dispatchGuarded(const Task& task);

    // One watched file and every watch of it.
    struct WatchedFile {
        std::string path;
        std::string directory;
        std::string name; // the file name the directory's events are filtered by
        std::map<Id, std::shared_ptr<Task>> watches;
        int descriptor = -1;      // inotify watch of the directory, -1 while polled
        platform::FileState last; // what polling compares with
        std::chrono::milliseconds pollInterval{0};
        QTimer* poll = nullptr;
    };

    bool attach(WatchedFile& file);
    void detach(WatchedFile& file);
    void startPolling(WatchedFile& file);
    void stopPolling(WatchedFile& file);
    void onPoll(const std::string& path);
    void readNotifications();
    void deliver(const std::string& path);

    platform::FolderNotifications m_folders;
    QSocketNotifier* m_notifier = nullptr;
    Id m_nextId = 1;
    int m_pending = 0;
    std::map<std::string, WatchedFile> m_files;
    std::map<Id, std::string> m_watchedPaths;
    std::map<Id, QTimer*> m_timers;
    std::map<Id, QSocketNotifier*> m_readables;
};

} // namespace rotavist::qt
