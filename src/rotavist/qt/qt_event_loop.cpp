#include "rotavist/qt/qt_event_loop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <iostream>
#include <vector>

namespace rotavist::qt {

namespace {

constexpr std::chrono::milliseconds kShortestInterval{1};
// runUntilIdle gives up after this many rounds, so a task that keeps posting cannot hang it.
constexpr int kMaxIdleRounds = 10000;

// No exception may unwind through Qt's event dispatch.
void runGuarded(const platform::EventLoop::Task& task) {
    try {
        task();
    } catch (const std::exception& e) {
        std::cerr << "rotavist: a callback of the event loop failed: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "rotavist: a callback of the event loop failed\n";
    }
}

} // namespace

QtEventLoop::QtEventLoop(QObject* parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)) {
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &QtEventLoop::onFileChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &QtEventLoop::onDirectoryChanged);
}

QtEventLoop::~QtEventLoop() {
    // Children (watcher, timers) go with this object; queued calls on it are dropped.
    m_watcher->disconnect(this);
}

void QtEventLoop::post(Task task) {
    if (!task)
        return;
    ++m_pending;
    QMetaObject::invokeMethod(
        this,
        [this, task = std::move(task)] {
            --m_pending;
            runGuarded(task);
        },
        Qt::QueuedConnection);
}

platform::FileState QtEventLoop::stateOf(const QString& path) {
    return platform::fileStateOf(QFile::encodeName(path).toStdString());
}

void QtEventLoop::addWatcherPath(const QString& path) {
    ++m_watcherUsers[path];
    if (!m_watcher->files().contains(path) && !m_watcher->directories().contains(path))
        m_watcher->addPath(path);
}

void QtEventLoop::removeWatcherPath(const QString& path) {
    const auto found = m_watcherUsers.find(path);
    if (found == m_watcherUsers.end())
        return;
    if (--found->second > 0)
        return;
    m_watcherUsers.erase(found);
    m_watcher->removePath(path);
}

void QtEventLoop::attachFile(Watch& watch) {
    if (watch.fileWatched) {
        // The watcher forgets a file that was removed or renamed over; take it up again.
        if (!m_watcher->files().contains(watch.path) && QFileInfo::exists(watch.path))
            m_watcher->addPath(watch.path);
        return;
    }
    if (!QFileInfo::exists(watch.path))
        return;
    addWatcherPath(watch.path);
    watch.fileWatched = true;
}

bool QtEventLoop::watchDirectory(Watch& watch) {
    if (!QFileInfo(watch.directory).isDir())
        return false;
    addWatcherPath(watch.directory);
    watch.directoryWatched = m_watcher->directories().contains(watch.directory);
    if (!watch.directoryWatched) {
        removeWatcherPath(watch.directory);
        return false;
    }
    attachFile(watch);
    return true;
}

// The watcher drops a path that vanished; so does the watch.
void QtEventLoop::forgetWatcherPaths(Watch& watch) {
    if (watch.fileWatched)
        removeWatcherPath(watch.path);
    if (watch.directoryWatched)
        removeWatcherPath(watch.directory);
    watch.fileWatched = false;
    watch.directoryWatched = false;
}

void QtEventLoop::startPolling(Id id, Watch& watch) {
    if (watch.poll != nullptr)
        return;
    auto* poll = new QTimer(this);
    poll->setInterval(std::max(watch.pollInterval, kShortestInterval));
    connect(poll, &QTimer::timeout, this, [this, id] { onPoll(id); });
    poll->start();
    watch.poll = poll;
}

void QtEventLoop::stopPolling(Watch& watch) {
    if (watch.poll == nullptr)
        return;
    watch.poll->stop();
    watch.poll->deleteLater(); // it may be the timer whose timeout is running
    watch.poll = nullptr;
}

void QtEventLoop::onPoll(Id id) {
    const auto found = m_watches.find(id);
    if (found == m_watches.end())
        return;
    Watch& watch = found->second;
    // The directory is back: notification takes over from polling.
    if (watchDirectory(watch))
        stopPolling(watch);
    if (stateOf(watch.path) != watch.last)
        scheduleDelivery(id, watch);
}

platform::EventLoop::Id QtEventLoop::watchFile(const std::string& path, Task onChange,
                                               std::chrono::milliseconds pollInterval) {
    const Id id = m_nextId++;
    Watch watch;
    watch.path = QDir::cleanPath(QString::fromStdString(path));
    watch.directory = QFileInfo(watch.path).absolutePath();
    watch.onChange = std::make_shared<Task>(std::move(onChange));
    watch.last = stateOf(watch.path);
    watch.pollInterval = pollInterval;
    Watch& added = m_watches.emplace(id, std::move(watch)).first->second;
    if (!watchDirectory(added))
        startPolling(id, added);
    return id;
}

void QtEventLoop::unwatch(Id id) {
    const auto found = m_watches.find(id);
    if (found == m_watches.end())
        return;
    Watch& watch = found->second;
    forgetWatcherPaths(watch);
    stopPolling(watch);
    if (watch.deliveryPending)
        --m_pending;
    m_watches.erase(found);
}

bool QtEventLoop::isPolled(Id id) const {
    const auto found = m_watches.find(id);
    return found != m_watches.end() && found->second.poll != nullptr;
}

void QtEventLoop::onFileChanged(const QString& path) {
    std::vector<Id> ids;
    for (auto& [id, watch] : m_watches)
        if (watch.path == path)
            ids.push_back(id);
    for (const Id id : ids) {
        auto& watch = m_watches.at(id);
        attachFile(watch);
        scheduleDelivery(id, watch);
    }
}

void QtEventLoop::onDirectoryChanged(const QString& directory) {
    std::vector<Id> ids;
    for (auto& [id, watch] : m_watches)
        if (watch.directory == directory && watch.directoryWatched)
            ids.push_back(id);
    // Removed (perhaps already made again): the watcher has let the directory go.
    const bool lost = !m_watcher->directories().contains(directory);
    for (const Id id : ids) {
        auto& watch = m_watches.at(id);
        if (lost) {
            forgetWatcherPaths(watch);
            if (!watchDirectory(watch))
                startPolling(id, watch);
        } else {
            attachFile(watch);
        }
        // Other files of the directory come and go; only this file's own change counts.
        if (stateOf(watch.path) != watch.last)
            scheduleDelivery(id, watch);
    }
}

void QtEventLoop::scheduleDelivery(Id id, Watch& watch) {
    if (watch.deliveryPending)
        return; // one call serves every change before it runs
    watch.deliveryPending = true;
    ++m_pending;
    QMetaObject::invokeMethod(
        this, [this, id] { deliver(id); }, Qt::QueuedConnection);
}

void QtEventLoop::deliver(Id id) {
    const auto found = m_watches.find(id);
    if (found == m_watches.end() || !found->second.deliveryPending)
        return; // unwatched since: no call after unwatch
    Watch& watch = found->second;
    watch.deliveryPending = false;
    --m_pending;
    watch.last = stateOf(watch.path);
    const auto task = watch.onChange; // the callback may unwatch itself
    const QString path = watch.path;
    runGuarded(*task);
    emit fileChangeDelivered(path);
}

platform::EventLoop::Id QtEventLoop::startTimer(std::chrono::milliseconds interval, Task task) {
    const Id id = m_nextId++;
    auto* timer = new QTimer(this);
    timer->setInterval(std::max(interval, kShortestInterval));
    connect(timer, &QTimer::timeout, this,
            [task = std::make_shared<Task>(std::move(task))] { runGuarded(*task); });
    timer->start();
    m_timers.emplace(id, timer);
    return id;
}

void QtEventLoop::stopTimer(Id id) {
    const auto found = m_timers.find(id);
    if (found == m_timers.end())
        return;
    QTimer* timer = found->second;
    timer->stop();
    timer->disconnect();
    timer->deleteLater(); // it may be the timer whose callback is running
    m_timers.erase(found);
}

void QtEventLoop::runUntilIdle() {
    QElapsedTimer awaited;
    awaited.start();
    for (int round = 0; round < kMaxIdleRounds; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (m_pending == 0) {
            // Changes the kernel has already queued arrive with one more round.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (m_pending != 0)
                continue;
            if (expectedWork() == 0 || awaited.elapsed() >= kLongestAwait.count())
                return;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            --round; // waiting for expected work is bounded by time, not rounds
        }
    }
}

platform::EventLoop::Id QtEventLoop::watchReadable(int fd, Task onReadable) {
    const Id id = m_nextId++;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this,
            [task = std::make_shared<Task>(std::move(onReadable))] { runGuarded(*task); });
    m_readables.emplace(id, notifier);
    return id;
}

void QtEventLoop::unwatchReadable(Id watch) {
    const auto found = m_readables.find(watch);
    if (found == m_readables.end())
        return;
    found->second->setEnabled(false);
    found->second->deleteLater();
    m_readables.erase(found);
}

} // namespace rotavist::qt
