// A viewer of the overview: every machine's tile first, then each tile that changed. The tiles
// come from the scenes of the machines' current shifts in their line's language, shared with
// the machine pages' viewers.
#pragma once

#include "rotavist/web/views/site.h"
#include "rotavist/web/views/site_lines.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace rotavist::web {

class OverviewFeed : public Feed {
public:
    // The texts in the language of that code (the first line's when empty).
    OverviewFeed(SiteLines& lines, std::string language, Site::Send send);

    // The overview has nothing to choose: messages are ignored.
    void receive(std::string_view) override {}

private:
    struct Tile {
        int line = 0;
        int machine = 0;
        SceneCache::Lease lease;
        nlohmann::json sent;
        std::string fault; // why the machine's scene could not be made
    };

    // The whole overview, once every machine's scene has settled.
    void startWhenSettled();
    nlohmann::json tileOf(const Tile& tile) const;
    void changed(std::size_t tile);

    SiteLines& m_lines;
    Site::Send m_send;
    std::string m_language;
    std::vector<Tile> m_tiles;
    bool m_started = false;
};

} // namespace rotavist::web
