// One configuration fault of a line as `rotavist check` lists it: the file relative to the
// line, the section, entry, variable or cell, and what is wrong with what the control does
// instead.
#pragma once

#include <string>
#include <vector>

namespace rotavist::platform {

// A warning: the control copes. An error: the operator meets a message or empty figures.
enum class Severity { Warning, Error };

struct LineFault {
    Severity severity = Severity::Warning;
    std::string file;  // relative to the line, '/' separated
    std::string where; // "[M01] Topic", "D13", "parameter<.aufloesung>", or empty
    std::string text;
    bool operator==(const LineFault&) const = default;
};

// "warning" or "error".
const char* severityName(Severity severity);

class FaultList {
public:
    void warning(std::string file, std::string where, std::string text);
    void error(std::string file, std::string where, std::string text);
    void add(LineFault fault);

    const std::vector<LineFault>& faults() const { return m_faults; }

private:
    std::vector<LineFault> m_faults;
};

} // namespace rotavist::platform
