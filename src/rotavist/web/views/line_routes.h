// The site's answers to GET requests: the line list, the picker's entries, the trend, the
// downloads, the pictures and the fonts (docs/serve.md).
#pragma once

#include "rotavist/web/views/line_fonts.h"
#include "rotavist/web/views/report_child.h"
#include "rotavist/web/views/shift_range.h"
#include "rotavist/web/views/site.h"
#include "rotavist/web/views/site_lines.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

namespace rotavist::web {

class LineRoutes {
public:
    explicit LineRoutes(SiteLines& lines) : m_lines(lines) {}

    // 404 for a target it does not know, 400 for a malformed one.
    void get(std::string_view target, ReplyHandler done);

    // Reports made at once at most; more are answered 503.
    static constexpr std::size_t kMaxReports = 2;

private:
    // A machine's route below /api/line/L/machine/M/ or /line/L/machine/M/.
    void machineRoute(ServedLine& line, int machine, const std::string& what,
                      const SiteTarget& target, ReplyHandler& done);
    Reply lineList() const;
    Reply shifts(ServedLine& line, int machine, const std::string& language);
    Reply trend(ServedLine& line, int machine, const SiteTarget& target,
                const std::string& language);
    Reply download(ServedLine& line, int machine, const SiteTarget& target, bool xlsx);
    void report(ServedLine& line, int machine, const ShiftRange& range, ReplyHandler done);
    Reply fontsCss(const SiteTarget& target);
    std::string chosenLanguage(ServedLine& line, const SiteTarget& target) const;

    SiteLines& m_lines;
    FontFiles m_fonts;
    std::map<std::uint64_t, std::unique_ptr<ReportChild>> m_reports;
    std::uint64_t m_nextReport = 1;
};

// A JSON reply, UTF-8.
Reply jsonReply(const nlohmann::json& body, unsigned status = 200);
// A reply of status with its reason as plain text.
Reply textReply(unsigned status, const std::string& text);

} // namespace rotavist::web
