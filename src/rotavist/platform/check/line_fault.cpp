#include "rotavist/platform/check/line_fault.h"

#include <algorithm>

namespace rotavist::platform {

const char* severityName(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

void FaultList::warning(std::string file, std::string where, std::string text) {
    add({Severity::Warning, std::move(file), std::move(where), std::move(text)});
}

void FaultList::error(std::string file, std::string where, std::string text) {
    add({Severity::Error, std::move(file), std::move(where), std::move(text)});
}

// The same fault found twice (two machines reading one file, say) is listed once.
void FaultList::add(LineFault fault) {
    if (std::find(m_faults.begin(), m_faults.end(), fault) == m_faults.end())
        m_faults.push_back(std::move(fault));
}

} // namespace rotavist::platform
