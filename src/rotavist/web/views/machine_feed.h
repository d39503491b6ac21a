// A viewer of one machine's scene: the whole scene first, then its patches and notices; the
// viewer's choice of shift, archived shift or language moves it to that scene.
#pragma once

#include "rotavist/web/views/site.h"
#include "rotavist/web/views/site_lines.h"

namespace rotavist::web {

class MachineFeed : public Feed {
public:
    // Throws BadRequest for a key the site cannot show, and what making its scene throws.
    MachineFeed(SiteLines& lines, const SceneKey& key, Site::Send send);

    // {"type": "view", "shift": K | "archive": NAME | "language": CODE}; anything else, or a
    // choice that cannot be shown, is answered with a notice and the viewer stays.
    void receive(std::string_view message) override;

    // Messages longer than this are refused unread.
    static constexpr std::size_t kMaxMessageBytes = 1024;

private:
    void show(const SceneKey& key);
    SceneKey chosen(std::string_view message) const;
    void notice(const std::string& text);

    SiteLines& m_lines;
    Site::Send m_send;
    SceneCache::Lease m_lease;
};

} // namespace rotavist::web
