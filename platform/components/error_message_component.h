// The error-message component: each report becomes one line of the line's error log and of
// standard error, tab-separated: time (UTC, ISO 8601), number, description, source, procedure.
#pragma once

#include "rotavist/core/outside/automation_object.h"
#include "rotavist/platform/components/error_report_record.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <string>

namespace rotavist::platform {

class ErrorMessageComponent : public AutomationObject {
public:
    using Listener = std::function<void(const ErrorReport&)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // logFile is opened for appending on the first report after construction or "CloseMe";
    // an empty path logs to standard error only. errors stands for standard error, clock for
    // the time of day.
    explicit ErrorMessageComponent(std::filesystem::path logFile, Listener listener = {},
                                   std::ostream* errors = nullptr, Clock clock = {});

    std::string typeName() const override { return "ErrMessage"; }
    // Put before each line on standard error (not in the log), e.g. a journal priority "<3>".
    void setStandardErrorPrefix(std::string prefix) { m_errorsPrefix = std::move(prefix); }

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
    void report(const ErrorReport& report);
    void openLog();

    std::filesystem::path m_logFile;
    Listener m_listener;
    std::ostream* m_errors;
    std::string m_errorsPrefix;
    Clock m_clock;
    std::ofstream m_log;
    bool m_openFailureNoted = false;
};

} // namespace rotavist::platform
