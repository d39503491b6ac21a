#include "rotavist/web/views/line_routes.h"

#include <nlohmann/json.hpp>

namespace rotavist::web {

Reply jsonReply(const nlohmann::json& body, unsigned status) {
    Reply reply;
    reply.status = status;
    reply.contentType = "application/json; charset=utf-8";
    reply.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return reply;
}

Reply textReply(unsigned status, const std::string& text) {
    Reply reply;
    reply.status = status;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = text + "\n";
    return reply;
}

void LineRoutes::get(std::string_view target, ReplyHandler done) {
    Reply reply;
    try {
        const SiteTarget parsed = parseTarget(target);
        const auto& s = parsed.segments;
        if (s == std::vector<std::string>{"api", "lines"})
            reply = lineList();
        else
            reply = textReply(404, "not found");
    } catch (const BadRequest& bad) {
        reply = textReply(400, bad.what());
    }
    done(std::move(reply));
}

Reply LineRoutes::lineList() const {
    auto lines = nlohmann::json::array();
    for (const auto& line : m_lines.lines()) {
        auto machines = nlohmann::json::array();
        for (int m = 1; m <= line->machines(); ++m)
            machines.push_back({{"number", m}, {"designation", line->designation(m)}});
        lines.push_back({{"id", line->id()}, {"name", line->name()}, {"machines", machines}});
    }
    return jsonReply({{"lines", std::move(lines)}});
}

} // namespace rotavist::web
