// The line's log file (errors.log): lines appended as they come, each also on standard error,
// the file kept below a size by moving it to "<file>.1" before a line would pass it. Shared
// by everything that logs on one line, so one count of its size holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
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

    // Writes one line (without its line end). A file that cannot be opened or moved aside is
    // noted on standard error once and never fails the call; a line longer than the whole
    // file may be is cut.
    void append(std::string line);
    // Flushes and closes the file; the next line opens it again.
    void close();

    // Put before each line on standard error (a journal's priority), not in the file.
    void setErrorsPrefix(std::string prefix) { m_errorsPrefix = std::move(prefix); }

private:
    void open();
    void moveAside();

    std::filesystem::path m_file;
    std::uintmax_t m_maxBytes;
    std::ostream* m_errors;
    std::string m_errorsPrefix;
    std::ofstream m_stream;
    std::uintmax_t m_bytes = 0;
    bool m_openFailureNoted = false;
    bool m_moveFailureNoted = false;
};

} // namespace rotavist::platform
