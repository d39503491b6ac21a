// What the site's parts share: the loop, the options, the lines and the scene cache, and the
// rules a viewer's choice of scene must keep.
#pragma once

#include "rotavist/platform/events/event_loop.h"
#include "rotavist/web/views/line_site.h"
#include "rotavist/web/views/scene_cache.h"
#include "rotavist/web/views/served_line.h"
#include "rotavist/web/views/site_target.h"

#include <memory>
#include <string>
#include <vector>

namespace rotavist::web {

class SiteLines {
public:
    // Throws platform::LineError for a line that cannot be used.
    SiteLines(std::vector<SiteLine> lines, platform::EventLoop& loop, SiteOptions options);

    platform::EventLoop& loop() { return m_loop; }
    const SiteOptions& options() const { return m_options; }
    const std::vector<std::unique_ptr<ServedLine>>& lines() const { return m_lines; }
    // The line of that number, or null.
    ServedLine* line(int id);
    SceneCache& scenes() { return m_scenes; }

    // Throws BadRequest for a key naming no line, machine, shift key or language of the line,
    // or an archive text that is no DDMMYYSS.
    void check(const SceneKey& key);
    // The scene a viewer sees without choosing: the current shift in the line's language.
    SceneKey defaultKey(int line, int machine);

private:
    platform::EventLoop& m_loop;
    SiteOptions m_options;
    std::vector<std::unique_ptr<ServedLine>> m_lines;
    SceneCache m_scenes;
};

// A language code as a query may give it: letters, digits and '-', at most 16.
bool isLanguageCode(const std::string& code);

} // namespace rotavist::web
