/*
 * Brings SIGINT and SIGTERM into the Qt event loop: the handler writes the signal's number as one
 * byte to a pipe, and a notifier on the read end emits signalled() from the loop, where ordinary
 * code may run.
 */
#include "rotavist/qt/quit_on_signal.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace rotavist::qt {

namespace {

// A signal handler may only write to a descriptor it can find without the program's help.
volatile std::sig_atomic_t g_signalPipe = -1;

void onSignal(int signal) {
    const int fd = g_signalPipe;
    if (fd < 0)
        return;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = ::write(fd, &number, 1);
}

} // namespace

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent) {
    // Non-blocking at both ends: the handler cannot stall on a full pipe, and the read loop below
    // ends once the pipe is empty.
    if (g_signalPipe >= 0 || ::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_signalPipe = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char number = 0;
        while (::read(m_pipe[0], &number, 1) == 1)
            emit signalled(number);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &m_previousInt);
    sigaction(SIGTERM, &action, &m_previousTerm);
}

QuitOnSignal::~QuitOnSignal() {
    if (m_notifier == nullptr)
        return;
    // The old handlers return first, so no later signal writes to a closed pipe.
    sigaction(SIGINT, &m_previousInt, nullptr);
    sigaction(SIGTERM, &m_previousTerm, nullptr);
    g_signalPipe = -1;
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

} // namespace rotavist::qt
