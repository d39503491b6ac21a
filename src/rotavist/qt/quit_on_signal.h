// Ends a running Qt event loop on SIGINT or SIGTERM, so what the demo set up (the copy of the
// line) is taken down as after a normal end. While it lives the signals are caught.
#pragma once

#include <QObject>

#include <csignal>
#include <memory>

class QSocketNotifier;

namespace rotavist::qt {

class QuitOnSignal : public QObject {
    Q_OBJECT

public:
    // One at a time: the signal handler can reach only one pipe.
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;
    QuitOnSignal(const QuitOnSignal&) = delete;
    QuitOnSignal& operator=(const QuitOnSignal&) = delete;

    bool isArmed() const { return m_notifier != nullptr; }

signals:
    void signalled(int signal);

private:
    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previousInt {};
    struct sigaction m_previousTerm {};
};

} // namespace rotavist::qt
