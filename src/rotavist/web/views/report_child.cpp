/*
 * Spawns the report command, collects its two output streams through the event loop and turns the
 * outcome into one Reply. The constructor starts the child; from then on the pipe watches, the
 * exit watch and the timer drive the object. Success and failure both end in finish, where m_done
 * lets the first outcome win. A positive m_pid means a child that still has to be reaped, and it
 * goes back to -1 as soon as that is done.
 */
#include "rotavist/web/views/report_child.h"

#include "rotavist/web/views/downloads.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

extern char** environ;

namespace rotavist::web {
namespace {

std::string errorText(int number) {
    return std::error_code(number, std::generic_category()).message();
}

// The environment with Qt's platform set to offscreen: the child has no display.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> environment;
    // The 16 characters compared include the equals sign, so variables whose names merely begin
    // the same way are kept. An inherited setting is dropped, leaving the one added below as the
    // only one.
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        if (std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0)
            environment.emplace_back(*entry);
    environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    return environment;
}

// The pointers borrow the strings' own storage, so texts must outlive the list and stay unchanged
// while it is used. The null at the end is how posix_spawn finds the end of an argument or
// environment list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (auto& text : texts)
        list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

// The last line standard error holds, the child's own reason.
std::string lastLine(std::string text) {
    // Trailing line breaks go first, or a text ending in one would give an empty last line:
    // "a\nb\n" yields "b".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const auto newline = text.find_last_of('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

} // namespace

ReportChild::ReportChild(platform::EventLoop& loop, ReportRun run,
                         std::function<void(Reply)> finished)
    : m_loop(loop), m_run(std::move(run)), m_finished(std::move(finished)) {
    // A start that fails does not call finished from inside the constructor, because finish only
    // posts it to the loop.
    start();
}

// Destroyed before an outcome, the object never calls finished. After finish there is nothing left
// to do here: the watches are 0, the descriptors -1 and the child reaped.
ReportChild::~ReportChild() {
    stopWatching();
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        // Without the wait the killed child would stay behind as a zombie.
        reap();
    }
}

void ReportChild::start() {
    int out[2], err[2];
    // Close-on-exec keeps the pipe ends out of other programs this process starts; a stray write
    // end held there would delay the end of the stream. The copies made onto 1 and 2 for the child
    // do not carry the flag.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        fail(500, "no pipe for the report: " + errorText(errno));
        return;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        // Saved at once, since the closes below may overwrite errno.
        const int number = errno;
        ::close(out[0]);
        ::close(out[1]);
        fail(500, "no pipe for the report: " + errorText(number));
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> argv{m_run.command};
    argv.insert(argv.end(), m_run.arguments.begin(), m_run.arguments.end());
    auto environment = childEnvironment();
    auto argvPointers = pointers(argv);
    auto environmentPointers = pointers(environment);
    // posix_spawn takes the command as a path, without searching PATH, and returns its error
    // number instead of setting errno.
    const int spawned = ::posix_spawn(&m_pid, m_run.command.c_str(), &actions, nullptr,
                                      argvPointers.data(), environmentPointers.data());
    // The parent's copies of the write ends are closed as well: while one is open, reading would
    // never reach the end of the stream.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // Stored before the result is checked, so that a failed start closes them through finish and
    // stopWatching.
    m_out = out[0];
    m_err = err[0];
    if (spawned != 0) {
        // The pid is unspecified after a failed spawn; -1 keeps finish from killing or waiting for
        // some other process.
        m_pid = -1;
        fail(500, "the report cannot be started (" + m_run.command + "): " + errorText(spawned));
        return;
    }
    ::fcntl(m_out, F_SETFL, O_NONBLOCK);
    ::fcntl(m_err, F_SETFL, O_NONBLOCK);
    // Both ends are non-blocking by now. The read functions loop until nothing is left, and on a
    // blocking pipe that last read would stall the whole event loop.
    m_outWatch = m_loop.watchReadable(m_out, [this] { readOutput(); });
    m_errWatch = m_loop.watchReadable(m_err, [this] { readErrors(); });
#ifdef SYS_pidfd_open
    m_exit = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
    if (m_exit >= 0)
        m_exitWatch = m_loop.watchReadable(m_exit, [this] { exited(); });
#endif
    // The time runs from the start of the child, not from its last output, so steady output does
    // not extend it.
    m_timer = m_loop.startTimer(m_run.timeout, [this] {
        fail(502, "the report took longer than " + std::to_string(m_run.timeout.count()) + " ms");
    });
}

void ReportChild::readOutput() {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(m_out, buffer, sizeof buffer);
        if (n > 0) {
            // Checked before appending, so m_output never grows past maxBytes. With a limit of 100
            // and 90 held, 10 more bytes pass and 11 fail. The return is needed because fail has
            // already closed m_out.
            if (m_output.size() + static_cast<std::size_t>(n) > m_run.maxBytes) {
                fail(502, "the report is larger than " + std::to_string(m_run.maxBytes) + " bytes");
                return;
            }
            m_output.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0) {
            m_outClosed = true;
            m_loop.unwatchReadable(m_outWatch);
            m_outWatch = 0;
            // Without a pidfd the end of the output is the end of the child.
            if (m_exit < 0)
                exited();
        }
        return; // EAGAIN: more later
    }
}

void ReportChild::readErrors() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_err, buffer, sizeof buffer);
        if (n > 0) {
            // Past the limit the bytes are still read but dropped, so a talkative child does not
            // block on a full pipe.
            if (m_errors.size() < kMaxErrorBytes)
                m_errors.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0) {
            m_loop.unwatchReadable(m_errWatch);
            m_errWatch = 0;
        }
        return;
    }
}

void ReportChild::exited() {
    if (m_done)
        return;
    // What the child wrote before it ended is still in the pipes.
    readOutput();
    // The last output may have broken the size limit, and then finish has already reaped the
    // child. Going on would call waitpid with -1, which waits for any child of the process.
    if (m_done)
        return;
    readErrors();
    int status = 0;
    pid_t reaped = 0;
    do
        reaped = ::waitpid(m_pid, &status, 0);
    while (reaped < 0 && errno == EINTR);
    // Once reaped, the number may be given to another process, so finish must not see it and send
    // a kill.
    m_pid = -1;
    // A clean exit is not enough: the output must also begin with "%PDF", as rfind from position 0
    // matches only at the start. Exit status 0 with empty output therefore counts as a failure.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && m_output.rfind("%PDF", 0) == 0) {
        Reply reply;
        reply.contentType = "application/pdf";
        reply.body = std::move(m_output);
        reply.headers.emplace_back("Content-Disposition", attachment(m_run.fileName));
        finish(std::move(reply));
        return;
    }
    std::string why = lastLine(m_errors);
    // The child's own last line is preferred. A silent child that exits with 0 but writes no PDF
    // gets "the report ended with status 0".
    if (why.empty())
        why = WIFSIGNALED(status)
                  ? "the report ended by signal " + std::to_string(WTERMSIG(status))
                  : "the report ended with status " +
                        std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    fail(502, why);
}

void ReportChild::fail(unsigned status, const std::string& why) {
    Reply reply;
    reply.status = status;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = why + "\n";
    finish(std::move(reply));
}

void ReportChild::finish(Reply reply) {
    if (m_done)
        return;
    m_done = true;
    // Comes before the kill, so no watch or timer of this run can fire for a finished report.
    stopWatching();
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        reap();
    }
    // Told on a later turn: the owner may drop this object when told.
    m_loop.post([finished = std::move(m_finished), reply = std::move(reply)]() mutable {
        // Callback and reply were moved into the closure, which does not refer to this object and
        // so works after it is gone.
        finished(std::move(reply));
    });
}

// Watches are removed before their descriptors are closed, since a closed number can be reused by
// the next file opened. Everything is reset to 0 or -1, which makes a second call, as from the
// destructor, harmless.
void ReportChild::stopWatching() {
    if (m_outWatch != 0)
        m_loop.unwatchReadable(m_outWatch);
    if (m_errWatch != 0)
        m_loop.unwatchReadable(m_errWatch);
    if (m_exitWatch != 0)
        m_loop.unwatchReadable(m_exitWatch);
    if (m_timer != 0)
        m_loop.stopTimer(m_timer);
    m_outWatch = m_errWatch = m_exitWatch = m_timer = 0;
    for (int* fd : {&m_out, &m_err, &m_exit})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

// Blocks until the child is gone, which is short because callers send SIGKILL first. Only an
// interrupted wait is repeated.
void ReportChild::reap() {
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

} // namespace rotavist::web
