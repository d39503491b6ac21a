// The error-message component: each report becomes one line of the line's error log and of
// standard error, tab-separated: time (UTC, ISO 8601), number, description, source, procedure.
// A report equal to the one before it (number, description, source and procedure) is counted
// instead of written; when the run of repeats ends, at "CloseMe" and at least once a minute
// the count follows as the report's line with a last field "repeated N times in S s". The log
// is kept below a size (LogFile).
#pragma once

#include "rotavist/core/outside/automation_object.h"
#include "rotavist/platform/components/error_report_record.h"
#include "rotavist/platform/components/log_file.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace rotavist::platform {

class ErrorMessageComponent : public AutomationObject {
public:
    using Listener = std::function<void(const ErrorReport&)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr std::chrono::seconds kRepeatInterval{60};

    // logFile is opened for appending on the first report after construction or "CloseMe";
    // an empty path logs to standard error only. errors stands for standard error, clock for
    // the time of day; maxLogBytes bounds the log file, one previous file is kept beside it.
    explicit ErrorMessageComponent(std::filesystem::path logFile, Listener listener = {},
                                   std::ostream* errors = nullptr, Clock clock = {},
                                   std::uintmax_t maxLogBytes = LogFile::kDefaultMaxBytes);
    // Logs to a log file shared with others of the line.
    ErrorMessageComponent(std::shared_ptr<LogFile> log, Listener listener, Clock clock = {});
    // Writes the count of repeats not yet written.
    ~ErrorMessageComponent() override;

    std::string typeName() const override { return "ErrMessage"; }
    // Put before each line on standard error (not in the log), e.g. a journal priority "<3>".
    void setStandardErrorPrefix(std::string prefix) { m_log->setErrorsPrefix(std::move(prefix)); }

    // "ErrMessage"(number, description, source, procedure[, first]) logs one report; a log
    // that cannot be opened or written is noted on standard error and never fails the call.
    // Throws Failure 450 for fewer than four arguments, 13 for arguments that do not convert.
    // "CloseMe" flushes and closes the log. Other members throw Failure 438.
    Value callByName(std::string_view name, std::vector<Value>& args) override;

    // The log line of a report, without its line end; tabs, line breaks and backslashes inside
    // fields are escaped so that the report stays one line.
    static std::string formatLine(std::chrono::system_clock::time_point time,
                                  const ErrorReport& report);

private:
    // The reports equal to the last one written, not yet written themselves.
    struct Repeats {
        bool active = false; // a report was written since the start or "CloseMe"
        ErrorReport report;
        std::size_t count = 0;
        std::chrono::system_clock::time_point since; // the written report or the last count
        std::chrono::system_clock::time_point last;
    };

    void report(const ErrorReport& report);
    void writeRepeats();

    std::shared_ptr<LogFile> m_log;
    Listener m_listener;
    Clock m_clock;
    Repeats m_repeats;
};

} // namespace rotavist::platform
