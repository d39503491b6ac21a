// One line the site serves: its folder, its broker, its machines and language tables, and a
// host of its own that only looks, for the figures (trend, downloads, the picker's sheets).
#pragma once

#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/line/line_host.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rotavist::web {

class ServedLine {
public:
    // Throws platform::LineError for a line that cannot be used or has no machine.
    ServedLine(int id, std::filesystem::path dir, std::string brokerUrl, platform::EventLoop& loop);

    // Machines of a line at most (Kavrin.ini's sections M01 to M99).
    static constexpr int kMaxMachines = 99;

    int id() const { return m_id; }
    const std::filesystem::path& dir() const { return m_dir; }
    const std::string& brokerUrl() const { return m_brokerUrl; }
    // line.json's name, else the folder's.
    const std::string& name() const { return m_name; }
    int machines() const { return static_cast<int>(m_designations.size()); }
    // Machine m's designation (1..machines()), its process variable's.
    const std::string& designation(int machine) const { return m_designations.at(machine - 1); }
    bool hasMachine(int machine) const { return machine >= 1 && machine <= machines(); }
    // The language the line's panel starts in (line.json's, where it has a table), the one a
    // viewer gets without choosing.
    std::string language() const;
    bool hasLanguage(const std::string& code) const;

    platform::LineHost& figures() { return *m_figures; }
    platform::LanguageService& languages() { return m_figures->languages(); }

private:
    int m_id;
    std::filesystem::path m_dir;
    std::string m_brokerUrl;
    std::string m_name;
    std::unique_ptr<platform::LineHost> m_figures;
    std::vector<std::string> m_designations;
};

} // namespace rotavist::web
