/*
 * Keeps one viewer's overview of the machines of all lines up to date. The constructor makes a
 * tile for each machine and leases its scene; when the leased scenes have settled, one message
 * with the whole overview goes out, and from then on single tiles follow as they change. m_started
 * separates the two phases, and each tile's sent value is what the viewer has been told last.
 */
#include "rotavist/web/views/overview_feed.h"

#include "rotavist/platform/line/text_direction.h"
#include "rotavist/web/views/machine_tile.h"
#include "rotavist/web/views/web_texts.h"

#include <stdexcept>

namespace rotavist::web {
namespace {

Message dumped(const nlohmann::json& json) {
    return std::make_shared<const std::string>(
        json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace

OverviewFeed::OverviewFeed(SiteLines& lines, std::string language, Site::Send send)
    : m_lines(lines), m_send(std::move(send)), m_language(std::move(language)) {
    // Needs at least one line, as startWhenSettled() does too. The language chosen here is for the
    // page's texts and direction; the scenes are leased with their default keys.
    if (m_language.empty())
        m_language = lines.lines().front()->language();
    for (const auto& line : lines.lines())
        for (int m = 1; m <= line->machines(); ++m)
            m_tiles.push_back({line->id(), m, {}, nullptr, {}});
    // Leased after the vector is whole: the watchers find their tile by its place.
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        Tile& tile = m_tiles[i];
        try {
            tile.lease = lines.scenes().lease(lines.defaultKey(tile.line, tile.machine),
                                              [this, i](const Message&) { changed(i); });
        } catch (const std::exception& e) {
            // A machine whose scene cannot be made still has its tile, saying why.
            tile.fault = e.what();
        }
    }
    startWhenSettled();
}

// A tile without a lease has its fault to show and does not hold the overview up. The constructor
// calls this for scenes that are settled already, and changed() calls it again until the overview
// has gone out.
void OverviewFeed::startWhenSettled() {
    for (const auto& tile : m_tiles)
        if (tile.lease && !tile.lease.scene()->settled())
            return;
    m_started = true;
    // Texts, direction and the list of languages are taken from the first line, also when the
    // tiles belong to others.
    ServedLine& first = *m_lines.lines().front();
    auto shown = nlohmann::json::array();
    for (const auto& line : m_lines.lines()) {
        auto machines = nlohmann::json::array();
        for (auto& tile : m_tiles) {
            if (tile.line != line->id())
                continue;
            // Remembered as the state the viewer starts from, which changed() compares with.
            tile.sent = tileOf(tile);
            machines.push_back(tile.sent);
        }
        shown.push_back({{"id", line->id()}, {"name", line->name()}, {"machines", machines}});
    }
    const bool rightToLeft =
        platform::readsRightToLeft(false, languageName(first.languages(), m_language));
    m_send(dumped({{"type", "overview"},
                   {"texts", webTexts(first.languages(), m_language)},
                   {"direction", directionName(rightToLeft)},
                   {"languages", languageList(first.languages())},
                   {"lines", std::move(shown)}}));
}

// For a tile without a lease, gives the same keys as machineTile(), so both kinds read alike;
// shares is then empty instead of one entry per row.
nlohmann::json OverviewFeed::tileOf(const Tile& tile) const {
    if (tile.lease)
        return machineTile(*tile.lease.scene());
    ServedLine& line = *m_lines.line(tile.line);
    return {{"machine", tile.machine},
            {"designation", line.designation(tile.machine)},
            {"shiftName", ""},
            {"total", ""},
            {"summary", ""},
            {"summaryCaption", ""},
            {"shares", nlohmann::json::array()},
            {"dataTime", nullptr},
            {"state", "unreadable"},
            {"reason", tile.fault}};
}

void OverviewFeed::changed(std::size_t i) {
    // Until the overview is out no single tile is sent, since the viewer has nothing to put it in;
    // the overview reads the tiles afresh and so includes this change.
    if (!m_started) {
        startWhenSettled();
        return;
    }
    Tile& tile = m_tiles[i];
    auto now = tileOf(tile);
    // A scene can change in ways its tile does not show; comparing the finished tile keeps such
    // changes from being sent.
    if (now == tile.sent)
        return;
    tile.sent = now;
    m_send(dumped({{"type", "tile"}, {"line", tile.line}, {"tile", std::move(now)}}));
}

} // namespace rotavist::web
