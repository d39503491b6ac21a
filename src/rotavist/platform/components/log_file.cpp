/*
 * Appends lines to a size-limited file and repeats each on an error stream. append drives the
 * rest: it opens the file if needed, moves it aside when the line would pass the limit, writes,
 * and records a loss when any of that fails. m_fd is -1 whenever no file is open, and m_bytes
 * follows the size of the open one. Trouble is reported once and lost lines are counted until a
 * write succeeds, which clears both.
 */
#include "rotavist/platform/components/log_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace rotavist::platform {
namespace {

// O_APPEND puts each write at the current end, also after the file has been cut.
constexpr int kOpenFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
constexpr mode_t kMode = 0666; // less the umask, as any new file

std::string lostNotice(std::uintmax_t lines, const std::string& because) {
    return std::to_string(lines) + (lines == 1 ? " line was lost (" : " lines were lost (") +
           because + ")";
}

} // namespace

LogFile::LogFile(std::filesystem::path file, std::uintmax_t maxBytes, std::ostream* errors)
    : m_file(std::move(file)), m_maxBytes(maxBytes),
      m_errors(errors != nullptr ? errors : &std::cerr) {}

LogFile::~LogFile() {
    close();
}

void LogFile::say(const std::string& text) {
    *m_errors << m_errorsPrefix << text << '\n';
    m_errors->flush();
}

namespace {

// The file opened, whatever link led to it, is a regular file of the log's own folder: a link
// may name a file beside it, never one elsewhere.
bool inItsFolder(int fd, const std::filesystem::path& file) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    std::error_code error;
    // Asks where the open descriptor really leads instead of resolving the name a second time. If
    // this fails, opened stays empty and matches no folder, even though the next call resets
    // error.
    const auto opened = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    const auto folder =
        std::filesystem::canonical(std::filesystem::absolute(file).parent_path(), error);
    return !error && opened.parent_path() == folder;
}

} // namespace

void LogFile::open() {
    if (m_fd >= 0 || m_file.empty())
        return;
    m_fd = ::open(m_file.c_str(), kOpenFlags, kMode);
    if (m_fd < 0)
        return;
    if (!inItsFolder(m_fd, m_file)) {
        ::close(m_fd);
        m_fd = -1;
        // Kept as text because errno says nothing about a refusal; append reports it instead.
        m_refusal = "it is no file of its own folder or a link that leads out of its folder";
        return;
    }
    m_refusal.clear();
    struct stat status {};
    // Starts from what the file already holds, so lines of an earlier run count towards the limit.
    m_bytes = ::fstat(m_fd, &status) == 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
}

void LogFile::moveAside() {
    close();
    std::error_code error;
    // An existing ".1" is replaced, so at most one older file is kept.
    std::filesystem::rename(m_file, m_file.string() + ".1", error);
    if (error) {
        // Starting afresh loses the old lines but keeps the disk from filling.
        if (!m_moveFailureNoted)
            say("Cannot move the error log '" + m_file.string() + "' aside: " + error.message() +
                "; it starts afresh");
        m_moveFailureNoted = true;
        open();
        // If the old content cannot be cut off either, the file is closed and append counts the
        // line as lost.
        if (m_fd >= 0 && ::ftruncate(m_fd, 0) != 0) {
            close();
            return;
        }
    } else {
        open();
    }
    m_bytes = 0;
}

bool LogFile::writeWhole(const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(m_fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            // A line cut by a full disk would run into the next one.
            if (written > 0) {
                struct stat status {};
                // Takes back what this call wrote: a file of 1000 bytes that took 30 of 80 is cut
                // from 1030 to 1000. This relies on those bytes still being the last ones.
                if (::fstat(m_fd, &status) == 0 &&
                    static_cast<std::uintmax_t>(status.st_size) >= written)
                    (void)!::ftruncate(m_fd, status.st_size - static_cast<off_t>(written));
            }
            // fstat and ftruncate may have changed errno, which append turns into the reason.
            errno = error;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

void LogFile::lose(const std::string& why, const std::string& problem) {
    ++m_lostLines;
    m_lostBecause = why;
    // Later losses of the same trouble are counted silently until append succeeds and resets the
    // flag.
    if (m_troubleNoted)
        return;
    m_troubleNoted = true;
    say(problem);
}

void LogFile::append(std::string line) {
    if (line.size() + 1 > m_maxBytes) {
        // Leaves room for the dots and the line end: with a limit of 100, 96 + 3 + 1 bytes make
        // exactly 100.
        line.resize(m_maxBytes > 4 ? m_maxBytes - 4 : 0);
        line += "...";
    }
    open();
    if (m_fd >= 0) {
        const std::string notice =
            m_lostLines > 0 ? lostNotice(m_lostLines, m_lostBecause) + '\n' : std::string();
        // Notice and line go out as one text, so a failed write keeps the count for the next try.
        const std::string text = notice + line + '\n';
        // An empty file is not moved aside. With a limit of 1000 and 950 bytes used, a text of 50
        // still fits and one of 51 does not.
        if (m_bytes > 0 && m_bytes + text.size() > m_maxBytes)
            moveAside();
        if (m_fd >= 0 && writeWhole(text)) {
            m_bytes += text.size();
            if (!notice.empty())
                say(notice.substr(0, notice.size() - 1));
            m_lostLines = 0;
            m_troubleNoted = false;
        } else {
            const std::string why = std::strerror(errno);
            lose(why, "Cannot write the error log '" + m_file.string() + "': " + why +
                          "; the lines it loses are counted");
        }
    } else if (!m_file.empty()) {
        const std::string why = m_refusal.empty() ? std::strerror(errno) : m_refusal;
        lose(why, "Cannot open the error log '" + m_file.string() + "': " + why +
                      "; reports go to standard error only");
    }
    // Reached whether or not the file took the line.
    say(line);
}

void LogFile::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a second close harmless and lets the next append open the file again.
    m_fd = -1;
}

} // namespace rotavist::platform
