// A PDF report made by a child process, `rotavist report ... --out -`, so the server never
// loads Qt: started without a shell on Qt's offscreen platform, its output read through the
// loop as it comes, bounded in size and time (killed past either), its failure a reply that
// says why. The child is killed when the object goes first.
#pragma once

#include "rotavist/platform/events/event_loop.h"
#include "rotavist/web/views/site.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace rotavist::web {

struct ReportRun {
    std::string command;
    std::vector<std::string> arguments; // after the command's own name
    std::string fileName;               // of the attachment
    std::size_t maxBytes = 0;
    std::chrono::milliseconds timeout{0};
};

class ReportChild {
public:
    // Calls finished once, on the loop, with the PDF or the failure (500 when the child could
    // not be started, 502 when it failed, was too large or too slow).
    ReportChild(platform::EventLoop& loop, ReportRun run, std::function<void(Reply)> finished);
    ~ReportChild();
    ReportChild(const ReportChild&) = delete;
    ReportChild& operator=(const ReportChild&) = delete;

    bool done() const { return m_done; }

    // Standard error kept at most, for the reason of a failure.
    static constexpr std::size_t kMaxErrorBytes = 16 * 1024;

private:
    void start();
    void readOutput();
    void readErrors();
    void exited();
    void fail(unsigned status, const std::string& why);
    void finish(Reply reply);
    void stopWatching();
    void reap();

    platform::EventLoop& m_loop;
    ReportRun m_run;
    std::function<void(Reply)> m_finished;
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    int m_exit = -1; // a pidfd, readable once the child has ended
    platform::EventLoop::Id m_outWatch = 0, m_errWatch = 0, m_exitWatch = 0, m_timer = 0;
    std::string m_output;
    std::string m_errors;
    bool m_outClosed = false;
    bool m_done = false;
};

} // namespace rotavist::web
