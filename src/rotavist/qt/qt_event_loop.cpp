#include "rotavist/qt/qt_event_loop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <vector>

#include <sys/inotify.h>

namespace rotavist::qt {

namespace {

constexpr std::chrono::milliseconds kShortestInterval{1};
// Everything that can make a file of the directory appear, change or vanish (written in place
// too, before it is closed).
constexpr std::uint32_t kFileEvents =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;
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

QtEventLoop::QtEventLoop(QObject* parent) : QObject(parent), m_folders(kFileEvents, true) {
    // A callback's own loop (a message box) may wait with work queued after the callback, for
    // changes Qt's events made there (the operator's input): it is done before the wait.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (dispatching())
                runAfterDispatch();
        });
    }
    if (m_folders.descriptor() >= 0) {
        m_notifier = new QSocketNotifier(m_folders.descriptor(), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this,
                [this] { dispatch([this] { readNotifications(); }); });
    }
}

QtEventLoop::~QtEventLoop() {
    // Children (notifiers, timers) go with this object; queued calls on it are dropped.
    delete m_notifier;
}

void QtEventLoop::post(Task task) {
    if (!task)
        return;
    ++m_pending;
    QMetaObject::invokeMethod(
        this,
        [this, task = std::move(task)] {
            --m_pending;
            dispatchGuarded(task);
        },
        Qt::QueuedConnection);
}

platform::EventLoop::Id QtEventLoop::watchFile(const std::string& path, Task onChange,
                                               std::chrono::milliseconds pollInterval) {
    const Id id = m_nextId++;
    const std::string key = std::filesystem::path(path).lexically_normal().string();
    auto [found, added] = m_files.try_emplace(key);
    WatchedFile& file = found->second;
    file.watches.emplace(id, std::make_shared<Task>(std::move(onChange)));
    m_watchedPaths.emplace(id, key);
    if (added) {
        const std::filesystem::path native(key);
        file.path = key;
        file.directory = native.has_parent_path() ? native.parent_path().string() : ".";
        file.name = native.filename().string();
        file.pollInterval = std::max(pollInterval, kShortestInterval);
        file.last = platform::fileStateOf(file.path);
        if (!attach(file))
            startPolling(file);
    } else if (file.poll != nullptr && pollInterval < file.pollInterval) {
        // Shared, the file is looked at as often as its most eager watch asks.
        file.pollInterval = std::max(pollInterval, kShortestInterval);
        file.poll->setInterval(file.pollInterval);
    }
    return id;
}

void QtEventLoop::unwatch(Id id) {
    const auto path = m_watchedPaths.find(id);
    if (path == m_watchedPaths.end())
        return;
    const auto found = m_files.find(path->second);
    m_watchedPaths.erase(path);
    if (found == m_files.end())
        return;
    WatchedFile& file = found->second;
    file.watches.erase(id);
    if (!file.watches.empty())
        return;
    detach(file);
    stopPolling(file);
    m_files.erase(found);
}

bool QtEventLoop::isPolled(Id id) const {
    const auto path = m_watchedPaths.find(id);
    if (path == m_watchedPaths.end())
        return false;
    const auto found = m_files.find(path->second);
    return found != m_files.end() && found->second.poll != nullptr;
}

bool QtEventLoop::attach(WatchedFile& file) {
    if (file.descriptor < 0)
        file.descriptor = m_folders.watch(file.directory);
    return file.descriptor >= 0;
}

void QtEventLoop::detach(WatchedFile& file) {
    if (file.descriptor >= 0) {
        m_folders.release(file.descriptor);
        file.descriptor = -1;
    }
}

void QtEventLoop::startPolling(WatchedFile& file) {
    if (file.poll != nullptr)
        return;
    auto* poll = new QTimer(this);
    poll->setInterval(file.pollInterval);
    connect(poll, &QTimer::timeout, this,
            [this, path = file.path] { dispatch([&] { onPoll(path); }); });
    poll->start();
    file.poll = poll;
}

void QtEventLoop::stopPolling(WatchedFile& file) {
    if (file.poll == nullptr)
        return;
    file.poll->stop();
    file.poll->deleteLater(); // it may be the timer whose timeout is running
    file.poll = nullptr;
}

void QtEventLoop::onPoll(const std::string& path) {
    const auto found = m_files.find(path);
    if (found == m_files.end())
        return;
    WatchedFile& file = found->second;
    // Attached before comparing, so nothing between the two is missed; notification then
    // takes over from polling.
    if (attach(file))
        stopPolling(file);
    const platform::FileState state = platform::fileStateOf(file.path);
    if (state == file.last)
        return;
    file.last = state;
    deliver(path);
}

void QtEventLoop::readNotifications() {
    using Kind = platform::FolderNotifications::Event::Kind;
    std::vector<std::string> changed;
    const auto note = [&changed](const std::string& path) {
        if (std::find(changed.begin(), changed.end(), path) == changed.end())
            changed.push_back(path);
    };
    m_folders.read([&](const platform::FolderNotifications::Event& event) {
        for (auto& [path, file] : m_files) {
            if (file.descriptor < 0)
                continue; // polled
            switch (event.kind) {
            case Kind::Lost: // every notified file may have changed
                note(path);
                break;
            case Kind::File:
                if (file.descriptor == event.folder && file.name == event.name)
                    note(path);
                break;
            case Kind::FolderGone:
                // Watched again at once if a directory of that name is there again, else
                // polled until it is.
                if (file.descriptor == event.folder) {
                    note(path);
                    file.descriptor = -1;
                    if (!attach(file))
                        startPolling(file);
                    file.last = platform::fileStateOf(file.path);
                }
                break;
            }
        }
    });
    // Told after the whole read: a callback may watch and unwatch.
    for (const std::string& path : changed)
        deliver(path);
}

// Tells every watch of the file, each once; a callback may unwatch itself or another.
void QtEventLoop::deliver(const std::string& path) {
    const auto found = m_files.find(path);
    if (found == m_files.end())
        return;
    std::vector<Id> ids;
    for (const auto& [id, task] : found->second.watches)
        ids.push_back(id);
    for (const Id id : ids) {
        const auto file = m_files.find(path);
        if (file == m_files.end())
            break;
        const auto watch = file->second.watches.find(id);
        if (watch == file->second.watches.end())
            continue;
        const std::shared_ptr<Task> task = watch->second; // held: the callback may unwatch
        runGuarded(*task);
    }
    emit fileChangeDelivered(QString::fromStdString(path));
}

platform::EventLoop::Id QtEventLoop::startTimer(std::chrono::milliseconds interval, Task task) {
    const Id id = m_nextId++;
    auto* timer = new QTimer(this);
    timer->setInterval(std::max(interval, kShortestInterval));
    connect(timer, &QTimer::timeout, this,
            [this, task = std::make_shared<Task>(std::move(task))] { dispatchGuarded(*task); });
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
    connect(
        notifier, &QSocketNotifier::activated, this,
        [this, task = std::make_shared<Task>(std::move(onReadable))] { dispatchGuarded(*task); });
    m_readables.emplace(id, notifier);
    return id;
}

void QtEventLoop::runQueued(const Task& task) {
    runGuarded(task);
}

void QtEventLoop::dispatchGuarded(const Task& task) {
    dispatch([&task] { runGuarded(task); });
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
