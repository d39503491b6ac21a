/*
 * Opens a line's folder with a host of its own and reads the number of machines and their
 * designations once, in the constructor. An unreadable or impossible count stops construction with
 * a LineError, whereas a missing designation only falls back to the machine's number. The language
 * questions are answered from the host at each call.
 */
#include "rotavist/web/views/served_line.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/variable_names.h"

namespace rotavist::web {
namespace {

// The line's variables as its control reads them (the broker's over the line's own).
Value readVariable(platform::LinePlatform& platform, const std::string& name) {
    return platform.createVariableServer()->ReadVariable(name);
}

} // namespace

ServedLine::ServedLine(int id, std::filesystem::path dir, std::string brokerUrl,
                       platform::EventLoop& loop)
    : m_id(id), m_dir(std::move(dir)), m_brokerUrl(std::move(brokerUrl)) {
    // Checked first, so no host is built on a folder that cannot be used.
    platform::requireLineDirectory(m_dir);
    platform::LineOptions options;
    options.lineDir = m_dir;
    options.broker = {m_brokerUrl, {}};
    m_figures = std::make_unique<platform::LineHost>(std::move(options), loop);
    auto& platform = m_figures->platform();
    m_name =
        platform.settings().name.empty() ? m_dir.filename().string() : platform.settings().name;
    // A path ending in a slash has an empty file name: for "/srv/a/" the parent is "/srv/a", which
    // gives "a".
    if (m_name.empty())
        m_name = m_dir.parent_path().filename().string();
    int count = 0;
    try {
        count = readVariable(platform, names::kMaschinenAnzahl).toInt16();
    } catch (const Failure& failure) {
        // Rethrown with the folder and the variable's name, so the message tells which line failed
        // and on what.
        throw platform::LineError(m_dir.string() + ": " + names::kMaschinenAnzahl + ": " +
                                  failure.description());
    }
    // Counts such as 0 and 100 are refused before the loop, so a served line has at least one
    // machine.
    if (count < 1 || count > kMaxMachines)
        throw platform::LineError(m_dir.string() + ": " + names::kMaschinenAnzahl + " is " +
                                  std::to_string(count) + "; a line has 1 to " +
                                  std::to_string(kMaxMachines) + " machines");
    for (int m = 1; m <= count; ++m) {
        std::string designation;
        try {
            designation =
                readVariable(platform, names::maschinenBez(std::to_string(m))).toText('.');
        } catch (const Failure&) {
            // a machine without a designation is still served, by its number
        }
        // One entry is added per machine even when its read failed, since machines() is the size
        // of this list and designation(m) reads entry m - 1. Machine 3 without a text becomes
        // "M3".
        m_designations.push_back(designation.empty() ? "M" + std::to_string(m) : designation);
    }
}

std::string ServedLine::language() const {
    try {
        return m_figures->languages().current().code;
    } catch (const Failure&) {
        return m_figures->platform().settings().language; // no table at all
    }
}

// Codes are compared exactly, upper and lower case included; a line without tables has no
// language.
bool ServedLine::hasLanguage(const std::string& code) const {
    for (const auto& language : m_figures->languages().languages())
        if (language.code == code)
            return true;
    return false;
}

} // namespace rotavist::web
