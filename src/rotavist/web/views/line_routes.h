// The site's answers to GET requests: the line list, the picker's entries, the trend, the
// downloads, the pictures and the fonts (docs/serve.md).
#pragma once

#include "rotavist/web/views/site.h"
#include "rotavist/web/views/site_lines.h"

#include <string_view>

namespace rotavist::web {

class LineRoutes {
public:
    explicit LineRoutes(SiteLines& lines) : m_lines(lines) {}

    // 404 for a target it does not know, 400 for a malformed one.
    void get(std::string_view target, ReplyHandler done);

private:
    Reply lineList() const;

    SiteLines& m_lines;
};

// A JSON reply, UTF-8.
Reply jsonReply(const nlohmann::json& body, unsigned status = 200);
// A reply of status with its reason as plain text.
Reply textReply(unsigned status, const std::string& text);

} // namespace rotavist::web
