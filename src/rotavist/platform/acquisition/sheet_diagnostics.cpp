/*
 * Keeps one state per source part: how many objects have it open, and its last failure if any.
 * opened and closed move the count, while failed and readable change the failure and log only a
 * real change. An entry lives while it has users or a failure, and current lists those that have
 * both.
 */
#include "rotavist/platform/acquisition/sheet_diagnostics.h"

#include <utility>

namespace rotavist::platform {
namespace {

std::string withoutPrefix(std::string text, const std::string& prefix) {
    // An empty prefix is found at every position and erases nothing, so the loop would never end.
    if (prefix.empty())
        return text;
    for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
        text.erase(at, prefix.size());
    return text;
}

} // namespace

SheetDiagnostics::SheetDiagnostics(std::string folder, Log log)
    : m_prefix(folder.empty() || folder.back() == '/' ? std::move(folder) : folder + "/"),
      m_log(std::move(log)) {}

void SheetDiagnostics::opened(const std::string& source) {
    ++m_states[source].users;
}

void SheetDiagnostics::closed(const std::string& source) {
    const auto it = m_states.find(source);
    // A close without a matching open is ignored, so the count never goes below zero.
    if (it == m_states.end() || it->second.users == 0)
        return;
    // A failure is remembered while no object reads the sheet, so that the next one to open
    // it logs only a change; a readable sheet has nothing to remember.
    if (--it->second.users == 0 && !it->second.failure)
        m_states.erase(it);
}

void SheetDiagnostics::failed(const std::string& source, std::int32_t number,
                              const std::string& text) {
    SheetDiagnostic failure{source, withoutPrefix(text, m_prefix), number};
    auto& state = m_states[source];
    // Compared after the prefix is cut, by source, text and number together.
    if (state.failure == failure)
        return;
    state.failure = failure;
    if (m_log)
        m_log(failure, false);
}

void SheetDiagnostics::readable(const std::string& source) {
    const auto it = m_states.find(source);
    if (it == m_states.end() || !it->second.failure)
        return;
    // Copied first, since reset destroys the failure that holds it.
    const std::string text = it->second.failure->text;
    it->second.failure.reset();
    if (m_log)
        m_log({source, "Readable again (was: " + text + ")", 0}, true);
}

std::vector<SheetDiagnostic> SheetDiagnostics::current() const {
    std::vector<SheetDiagnostic> failures;
    for (const auto& [source, state] : m_states)
        if (state.users > 0 && state.failure)
            failures.push_back(*state.failure);
    return failures;
}

} // namespace rotavist::platform
