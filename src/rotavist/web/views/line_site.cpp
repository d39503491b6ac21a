/*
 * Joins the parts of the site behind the Site interface: GET requests go on to LineRoutes, and
 * socket targets open a feed of the overview or of one machine. Both work on the same SiteLines,
 * so requests and live views draw on one set of lines and scenes. open() answers a target it
 * cannot show with nullptr, where get() replies with an error status.
 */
#include "rotavist/web/views/line_site.h"

#include "rotavist/web/views/line_routes.h"
#include "rotavist/web/views/machine_feed.h"
#include "rotavist/web/views/overview_feed.h"
#include "rotavist/web/views/site_lines.h"

#include "rotavist/core/control/child_inventory.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace rotavist::web {
namespace {

class LineSite : public Site {
public:
    LineSite(std::vector<SiteLine> lines, platform::EventLoop& loop, SiteOptions options)
        : m_lines(std::move(lines), loop, std::move(options)), m_routes(m_lines) {}

    void get(std::string_view target, ReplyHandler done) override {
        m_routes.get(target, std::move(done));
    }

    std::unique_ptr<Feed> open(std::string_view target, Send send) override {
        try {
            const SiteTarget parsed = parseTarget(target);
            if (parsed.segments == std::vector<std::string>{"ws", "overview"}) {
                const std::string language = parsed.field("lang").value_or("");
                // OverviewFeed takes the code as it comes, so its form is checked here. An empty
                // one is let through and stands for the first line's language.
                if (!language.empty() && !isLanguageCode(language))
                    return nullptr;
                return std::make_unique<OverviewFeed>(m_lines, language, std::move(send));
            }
            if (parsed.segments == std::vector<std::string>{"ws", "machine"})
                return std::make_unique<MachineFeed>(m_lines, machineKey(parsed), std::move(send));
        } catch (const BadRequest&) {
            // a target the site cannot show, answered as one it does not know
        } catch (const std::invalid_argument&) {
            // the control refused the shift or the language
        } catch (const platform::LineError&) {
            // the line cannot be used now
        }
        return nullptr;
    }

private:
    // An archive field wins over a shift field: shift=3 together with an archive gives kArchiveKey
    // and that archive's name. The finished key is not held against the line here;
    // MachineFeed::show() calls check() on it first.
    SceneKey machineKey(const SiteTarget& target) {
        const int line = target.number("line", 1, 1 << 15).value_or(1);
        const int machine = target.number("machine", 1, 1 << 15).value_or(1);
        SceneKey key = m_lines.defaultKey(line, machine);
        key.shift = target.number("shift", 1, 1 << 15).value_or(1);
        if (const auto archive = target.field("archive")) {
            key.archive = *archive;
            key.shift = child::kArchiveKey;
        }
        if (const auto language = target.field("lang"))
            key.language = *language;
        return key;
    }

    // Must stay declared before m_routes, which keeps a reference to it: members are destroyed in
    // reverse order, so the routes and their reports go first.
    SiteLines m_lines;
    LineRoutes m_routes;
};

} // namespace

std::unique_ptr<Site> makeLineSite(std::vector<SiteLine> lines, platform::EventLoop& loop,
                                   SiteOptions options) {
    return std::make_unique<LineSite>(std::move(lines), loop, std::move(options));
}

} // namespace rotavist::web
