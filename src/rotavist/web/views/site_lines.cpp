/*
 * Holds the served lines and the cache of their scenes, and judges whether a SceneKey names
 * something a line has. A key has to pass check() before it reaches the cache, because the
 * function that makes scenes relies on the line being there.
 */
#include "rotavist/web/views/site_lines.h"

#include "rotavist/core/control/child_inventory.h"

#include <algorithm>

namespace rotavist::web {

// m_scenes is declared after m_lines, so the cache is destroyed before the lines its scenes refer
// to.
SiteLines::SiteLines(std::vector<SiteLine> lines, platform::EventLoop& loop, SiteOptions options)
    : m_loop(loop), m_options(std::move(options)),
      m_scenes(m_options.sceneCache, loop, [this](const SceneKey& key) {
          // Looks the line up when a scene is asked for, since m_lines is still empty while the
          // cache is being built.
          return std::make_unique<WebScene>(*line(key.line), key, m_loop);
      }) {
    if (lines.empty())
        throw platform::LineError("no line to serve");
    int id = 1;
    for (auto& served : lines)
        m_lines.push_back(std::make_unique<ServedLine>(id++, std::move(served.dir),
                                                       std::move(served.brokerUrl), loop));
}

ServedLine* SiteLines::line(int id) {
    if (id < 1 || id > static_cast<int>(m_lines.size()))
        return nullptr;
    return m_lines[static_cast<std::size_t>(id - 1)].get();
}

void SiteLines::check(const SceneKey& key) {
    ServedLine* served = line(key.line);
    if (served == nullptr)
        throw BadRequest("no line " + std::to_string(key.line));
    if (!served->hasMachine(key.machine))
        throw BadRequest("line " + std::to_string(key.line) + " has no machine " +
                         std::to_string(key.machine));
    if (key.shift < 1 || key.shift > child::kShiftKeys)
        throw BadRequest("no shift key " + std::to_string(key.shift));
    // Only the form is checked: eight digits, and only together with the archive key. An empty
    // archive passes with any valid shift key.
    if (!key.archive.empty() && (key.archive.size() != 8 ||
                                 !std::all_of(key.archive.begin(), key.archive.end(),
                                              [](char c) { return c >= '0' && c <= '9'; }) ||
                                 key.shift != child::kArchiveKey))
        throw BadRequest("archive '" + key.archive + "': an archived shift is DDMMYYSS");
    if (!served->hasLanguage(key.language))
        throw BadRequest("line " + std::to_string(key.line) + " has no language '" + key.language +
                         "'");
}

SceneKey SiteLines::defaultKey(int line, int machine) {
    SceneKey key;
    key.line = line;
    key.machine = machine;
    // For an unknown line the language stays as SceneKey sets it; check() refuses such a key by
    // its line.
    if (ServedLine* served = this->line(line))
        key.language = served->language();
    return key;
}

bool isLanguageCode(const std::string& code) {
    return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-';
    });
}

} // namespace rotavist::web
