// The line's log file (errors.log): lines appended as they come, each also on standard error,
// the file kept below a size by moving it to "<file>.1" before a line would pass it. Shared
// by everything that logs on one line, so one count of its size holds. A line the file cannot
// take (a full disk, a file that cannot be opened) is counted, and the count is written
// before the next line the file takes again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <utility>

namespace rotavist::platform {

class LogFile {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;

    // The file is opened for appending at the first line after construction or close(); an
    // empty path logs to standard error only. errors stands for standard error.
    explicit LogFile(std::filesystem::path file, std::uintmax_t maxBytes = kDefaultMaxBytes,
                     std::ostream* errors = nullptr);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Writes one line (without its line end). A file that cannot be opened, written or moved
    // aside is said on standard error once (until it takes a line again) and never fails the
    // call; a line longer than the whole file may be is cut.
    void append(std::string line);
    // Closes the file; the next line opens it again.
    void close();

    // Put before each line on standard error (a journal's priority), not in the file.
    void setErrorsPrefix(std::string prefix) { m_errorsPrefix = std::move(prefix); }

private:
    void open();
    void moveAside();
    // The text whole or not at all: a part a full disk took is taken back. False with errno set.
    bool writeWhole(const std::string& text);
    void lose(const std::string& why, const std::string& problem);
    void say(const std::string& text);

    std::filesystem::path m_file;
    std::string m_refusal; // why the file opened was not taken, when it was not
    std::uintmax_t m_maxBytes;
    std::ostream* m_errors;
    std::string m_errorsPrefix;
    int m_fd = -1;
    std::uintmax_t m_bytes = 0;
    std::uintmax_t m_lostLines = 0;
    std::string m_lostBecause;
    bool m_troubleNoted = false;
    bool m_moveFailureNoted = false;
};

} // namespace rotavist::platform
