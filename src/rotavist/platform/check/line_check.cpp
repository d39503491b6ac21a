/*
 * Opens a line directory without a panel, runs the check steps on it and returns the faults they
 * found. The steps run in a fixed order over one shared LineContext: checkVariables comes first
 * and fills in the machines and the resolution class. Faults gather in one FaultList, which is
 * copied into the result at the end or when the line cannot be opened.
 */
#include "rotavist/platform/check/line_check.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/check/check_steps.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/variables/memory_variable_server.h"

#include <memory>
#include <ostream>
#include <system_error>

namespace rotavist::platform {

namespace fs = std::filesystem;

std::string LineContext::relative(const fs::path& path) const {
    const fs::path inLine = path.lexically_normal().lexically_relative(line.lineDir());
    // An empty result means that no relative path exists between the two, for instance when one is
    // absolute and the other is not.
    if (inLine.empty() || *inLine.begin() == "..")
        return path.generic_string();
    return inLine.generic_string();
}

std::string LineContext::driveFile(const std::string& windowsPath) const {
    try {
        return relative(line.drives().map(windowsPath));
    } catch (const Failure&) {
        return windowsPath;
    }
}

std::string LineContext::machineText(std::int16_t number) const {
    return Value(number).toText(component.decimalPoint());
}

namespace {

// Which of the line's files kept the host from starting: variables.json or line.json.
std::string unusableFile(const fs::path& lineDir) {
    // Taken so that a failed lookup counts as an absent file instead of throwing while another
    // error is being handled.
    std::error_code ec;
    if (fs::exists(lineDir / "variables.json", ec)) {
        try {
            // Loaded into a temporary server that is dropped at once; only whether loading throws
            // is of interest. When it does not, line.json is named by elimination.
            MemoryVariableServer().loadFile(lineDir / "variables.json");
        } catch (const Failure&) {
            return "variables.json";
        }
    }
    return "line.json";
}

} // namespace

LineCheck checkLine(const fs::path& lineDir) {
    LineCheck result;
    FaultList faults;
    HeadlessEventLoop loop;
    std::unique_ptr<LinePlatform> line;
    // The line's log lines (why a sheet cannot be read) are faults of the check's own.
    std::ostream quiet(nullptr);
    try {
        line = std::make_unique<LinePlatform>(lineDir, loop,
                                              LineUse{.panel = false, .log = {}, .errors = &quiet});
    } catch (const LineError& error) {
        std::error_code ec;
        // Only a missing directory is passed on to the caller as an exception; with an existing
        // one, the error becomes a fault of the result.
        if (!fs::is_directory(lineDir, ec))
            throw;
        faults.error(unusableFile(lineDir), "",
                     std::string(error.what()) + "; the control cannot start on this line");
        result.faults = faults.faults();
        result.notes.push_back("nothing else was checked: the line cannot be opened");
        return result;
    }
    result.fontSubstitutes = line->settings().fontSubstitutes;
    CheckPlatform platform(*line);
    ModuleContext component(platform, line->settings().decimalPoint);
    LineContext context{*line, platform, component, faults, result};
    checkVariables(context);
    checkConfiguration(context);
    checkControlRuns(context);
    checkLayoutFile(context);
    checkLanguages(context);
    checkSheets(context);
    result.faults = faults.faults();
    // The faults name their files relative to the line; so do the reasons they quote.
    const std::string prefix = line->lineDir().string() + "/";
    // The search resumes at the place of the erasure, because the text behind it has moved up to
    // there. With the prefix /lines/a/, a quoted /lines/a/line.json is left as line.json.
    for (auto& fault : result.faults)
        for (auto at = fault.text.find(prefix); at != std::string::npos;
             at = fault.text.find(prefix, at))
            fault.text.erase(at, prefix.size());
    return result;
}

} // namespace rotavist::platform
