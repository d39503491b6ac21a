// The event loop of the platform interface on Qt's own: posted tasks become queued calls, file
// watches go through QFileSystemWatcher and timers are QTimers, so sheet changes and simulator
// rounds arrive on the UI thread and nothing wakes the process while nothing changes.
#pragma once

#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/events/file_state.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QFileSystemWatcher;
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
    // A file that does not exist yet, or is replaced by a rename, is seen through its
    // directory; a directory that cannot be watched, or that vanishes, is polled at
    // pollInterval until it can be watched again.
    Id watchFile(const std::string& path, Task onChange,
                 std::chrono::milliseconds pollInterval) override;
    void unwatch(Id watch) override;
    Id startTimer(std::chrono::milliseconds interval, Task task) override;
    void stopTimer(Id timer) override;
    // Through a QSocketNotifier: the process sleeps until fd is readable.
    Id watchReadable(int fd, Task onReadable) override;
    void unwatchReadable(Id watch) override;

    // Posted tasks and file changes not yet delivered.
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
    // Emitted after a watch's callback has run, with the watched path.
    void fileChangeDelivered(const QString& path);

private:
    struct Watch {
        QString path;
        QString directory;
        std::shared_ptr<Task> onChange;
        platform::FileState last;
        std::chrono::milliseconds pollInterval{0};
        bool deliveryPending = false;
        bool fileWatched = false;
        bool directoryWatched = false;
        QTimer* poll = nullptr;
    };

    static platform::FileState stateOf(const QString& path);
    void onFileChanged(const QString& path);
    void onDirectoryChanged(const QString& directory);
    void attachFile(Watch& watch);
    bool watchDirectory(Watch& watch);
    void forgetWatcherPaths(Watch& watch);
    void startPolling(Id id, Watch& watch);
    void stopPolling(Watch& watch);
    void onPoll(Id id);
    void addWatcherPath(const QString& path);
    void removeWatcherPath(const QString& path);
    void scheduleDelivery(Id id, Watch& watch);
    void deliver(Id id);

    QFileSystemWatcher* m_watcher = nullptr;
    Id m_nextId = 1;
    int m_pending = 0;
    std::map<Id, Watch> m_watches;
    std::map<Id, QTimer*> m_timers;
    std::map<Id, QSocketNotifier*> m_readables;
    std::map<QString, int> m_watcherUsers; // paths shared by several watches
};

} // namespace rotavist::qt
