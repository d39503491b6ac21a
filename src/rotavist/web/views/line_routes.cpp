/*
 * Turns a GET target into a reply: the target is split into segments, matched by their count and
 * words, and handed to the method that builds the answer. Replies are given to done before get()
 * returns, except for a PDF report, whose done goes to a child that answers later. BadRequest
 * travels up to get() and becomes 400 there, other exceptions become 500. Scenes come on lease
 * from the cache reached through SiteLines, and the served fonts grow as stylesheets are asked
 * for.
 */
#include "rotavist/web/views/line_routes.h"

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/web/views/downloads.h"
#include "rotavist/web/views/line_pictures.h"
#include "rotavist/web/views/picker_entries.h"
#include "rotavist/web/views/shift_range.h"
#include "rotavist/web/views/trend_data.h"
#include "rotavist/web/views/web_texts.h"

#include "rotavist/platform/line/text_direction.h"

#include <stdexcept>

namespace rotavist::web {

Reply jsonReply(const nlohmann::json& body, unsigned status) {
    Reply reply;
    reply.status = status;
    reply.contentType = "application/json; charset=utf-8";
    // The replace handler writes U+FFFD for invalid UTF-8, on which dump() would otherwise throw.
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

// The 404 set first stands for a target no branch takes and for a line or machine that is not
// there. A reply built here goes out at the end; once machineRoute() has taken the request the
// method returns, so that done is not called a second time.
void LineRoutes::get(std::string_view target, ReplyHandler done) {
    Reply reply = textReply(404, "not found");
    try {
        const SiteTarget parsed = parseTarget(target);
        const auto& s = parsed.segments;
        if (s == std::vector<std::string>{"api", "lines"}) {
            reply = lineList();
        } else if (s.size() == 1 && s[0] == "fonts.css") {
            reply = fontsCss(parsed);
        } else if (s.size() == 2 && s[0] == "fonts") {
            reply = m_fonts.file(s[1]);
        } else if (s.size() >= 3 && s[0] == "line" && s[2] == "pictures") {
            const auto id = wholeNumber(s[1], 1, 1 << 15);
            if (ServedLine* line = id ? m_lines.line(*id) : nullptr)
                reply = linePicture(line->figures().lineDir(),
                                    std::vector<std::string>(s.begin() + 3, s.end()));
        } else {
            // /api/line/L/machine/M/WHAT and /line/L/machine/M/WHAT
            const std::size_t at = !s.empty() && s[0] == "api" ? 1 : 0;
            // With /api/line/2/machine/3/trend there are 6 segments and at is 1; with
            // /line/2/machine/3/report.pdf there are 5 and at is 0. The number of the line is then
            // at at + 1, that of the machine at at + 3.
            if (s.size() == at + 5 && s[at] == "line" && s[at + 2] == "machine") {
                const auto id = wholeNumber(s[at + 1], 1, 1 << 15);
                const auto machine = wholeNumber(s[at + 3], 1, 1 << 15);
                ServedLine* line = id ? m_lines.line(*id) : nullptr;
                const bool api = at == 1;
                const std::string& what = s[at + 4];
                // The two prefixes have separate names, so /line/1/machine/1/trend is a 404.
                // machineRoute() relies on this check: its last branch takes whatever is left as a
                // CSV download.
                const bool known =
                    api ? what == "shifts" || what == "trend"
                        : what == "export.csv" || what == "export.xlsx" || what == "report.pdf";
                if (line != nullptr && machine && line->hasMachine(*machine) && known) {
                    machineRoute(*line, *machine, what, parsed, done);
                    return;
                }
            }
        }
    } catch (const BadRequest& bad) {
        reply = textReply(400, bad.what());
    } catch (const std::exception& e) {
        // The line could not be read as asked: said, never a crash of the server.
        reply = textReply(500, e.what());
    }
    done(std::move(reply));
}

// Takes done by reference, so that when reading the range or building a reply throws, get() still
// holds it and can answer with the error. It is moved from only when the report takes it over.
void LineRoutes::machineRoute(ServedLine& line, int machine, const std::string& what,
                              const SiteTarget& target, ReplyHandler& done) {
    if (what == "report.pdf") {
        // Refused before the reply is handed on to the child.
        const auto range = shiftRange(target);
        chosenLanguage(line, target); // the report is in the line's language
        report(line, machine, range, std::move(done));
        return;
    }
    Reply reply;
    if (what == "shifts")
        reply = shifts(line, machine, chosenLanguage(line, target));
    else if (what == "trend")
        reply = trend(line, machine, target, chosenLanguage(line, target));
    else
        reply = download(line, machine, target, what == "export.xlsx");
    done(std::move(reply));
}

// A missing or empty lang field gives the line's own language. A code of the wrong form, or one
// the line does not have, throws and so becomes a 400.
std::string LineRoutes::chosenLanguage(ServedLine& line, const SiteTarget& target) const {
    const auto language = target.field("lang");
    if (!language || language->empty())
        return line.language();
    if (!isLanguageCode(*language) || !line.hasLanguage(*language))
        throw BadRequest("lang='" + *language + "': the line has no such language");
    return *language;
}

Reply LineRoutes::lineList() const {
    auto lines = nlohmann::json::array();
    for (const auto& line : m_lines.lines()) {
        auto machines = nlohmann::json::array();
        // Machines are numbered from 1, so the count itself is still a valid number.
        for (int m = 1; m <= line->machines(); ++m)
            machines.push_back({{"number", m}, {"designation", line->designation(m)}});
        lines.push_back({{"id", line->id()}, {"name", line->name()}, {"machines", machines}});
    }
    return jsonReply({{"lines", std::move(lines)}});
}

// Reads the picker's entries out of a scene instead of the archive itself: the machine's default
// key is switched to the archive key and the wanted language. The reply is complete at once, hence
// the watcher that does nothing; the lease lasts until the entries are read.
Reply LineRoutes::shifts(ServedLine& line, int machine, const std::string& language) {
    SceneKey key = m_lines.defaultKey(line.id(), machine);
    key.shift = child::kArchiveKey;
    key.language = language;
    // The scene with its archive key pressed, kept in the cache like any other.
    auto lease = m_lines.scenes().lease(key, [](const Message&) {});
    return jsonReply(pickerEntries(*lease.scene()));
}

Reply LineRoutes::trend(ServedLine& line, int machine, const SiteTarget& target,
                        const std::string& language) {
    // The range is read first, so a refused one costs no gathering of shifts.
    const auto range = shiftRange(target);
    const auto gathered = gatherRange(line, machine, range, true);
    auto json = trendJson(gathered, line.languages(), language);
    json["from"] = dayText(range.from);
    json["to"] = dayText(range.to);
    json["texts"] = webTexts(line.languages(), language);
    json["direction"] =
        directionName(platform::readsRightToLeft(false, languageName(line.languages(), language)));
    return jsonReply(json);
}

Reply LineRoutes::download(ServedLine& line, int machine, const SiteTarget& target, bool xlsx) {
    const auto range = shiftRange(target);
    const auto gathered = gatherRange(line, machine, range, false);
    // A range without shifts is answered 404 with its two days, and with the reason if
    // gatherRange() gave one, rather than with a table that has no rows.
    if (gathered.shifts.shifts.empty())
        return textReply(
            404,
            "no archived shift from " + dayText(range.from) + " to " + dayText(range.to) +
                (gathered.nothingBecause.empty() ? std::string() : ": " + gathered.nothingBecause));
    const std::string name = line.designation(machine) + "-" + dayText(range.from) + "-" +
                             dayText(range.to) + (xlsx ? ".xlsx" : ".csv");
    return xlsx ? xlsxDownload(gathered.shifts, name) : csvDownload(gathered.shifts, name);
}

// Starts a child process and returns without waiting for it. done is either called here with a 503
// or handed to the ReportChild, which then owns the answer; the children live in m_reports while
// they run.
void LineRoutes::report(ServedLine& line, int machine, const ShiftRange& range, ReplyHandler done) {
    const auto& options = m_lines.options();
    if (options.command.empty()) {
        done(textReply(503, "PDF reports are not offered: no rotavist command to make them"));
        return;
    }
    // Finished children are removed here, when the next report is asked for, and must go before
    // the count: with kMaxReports at 2, two finished reports would otherwise block a third.
    std::erase_if(m_reports, [](const auto& report) { return report.second->done(); });
    if (m_reports.size() >= kMaxReports) {
        done(textReply(503, "reports are being made; try again shortly"));
        return;
    }
    ReportRun run;
    run.command = options.command.string();
    run.arguments = {"report",
                     "--line=" + line.dir().string(),
                     "--machine=" + std::to_string(machine),
                     "--archived",
                     "--from=" + dayText(range.from),
                     "--to=" + dayText(range.to),
                     "--allow-skipped",
                     "--out=-"};
    if (!line.brokerUrl().empty())
        run.arguments.push_back("--mqtt=" + line.brokerUrl());
    run.fileName =
        line.designation(machine) + "-" + dayText(range.from) + "-" + dayText(range.to) + ".pdf";
    // The bounds from the site's options go with the run, as nothing in this class watches the
    // child once it has started.
    run.maxBytes = options.reportMaxBytes;
    run.timeout = options.reportTimeout;
    // The number serves only as the key in m_reports; counting on keeps it from meeting that of a
    // child still running.
    const auto id = m_nextReport++;
    m_reports.emplace(
        id, std::make_unique<ReportChild>(m_lines.loop(), std::move(run), std::move(done)));
}

Reply LineRoutes::fontsCss(const SiteTarget& target) {
    const int id = target.number("line", 1, 1 << 15).value_or(1);
    ServedLine* line = m_lines.line(id);
    if (line == nullptr)
        return textReply(404, "no line " + std::to_string(id));
    std::set<std::string> names;
    for (const auto& language : line->languages().languages())
        if (!language.fontName.empty())
            names.insert(language.fontName);
    auto lease = m_lines.scenes().lease(m_lines.defaultKey(id, 1), [](const Message&) {});
    // Objects without a font, or with an empty or non-text font name, add nothing; the set keeps a
    // name used by several objects once.
    for (const auto& entry : lease.scene()->host().scene().objects()) {
        const auto described = entry.object->describe();
        if (const auto font = described.find("fontName");
            font != described.end() && font->is_string() && !font->get<std::string>().empty())
            names.insert(font->get<std::string>());
    }
    Reply reply;
    reply.contentType = "text/css; charset=utf-8";
    // faces() also registers the files in m_fonts, and /fonts/ serves just those names. A font is
    // therefore found only after a stylesheet naming it has been made by this object.
    reply.body =
        FontFiles::css(m_fonts.faces(names, line->figures().platform().settings().fontSubstitutes));
    return reply;
}

} // namespace rotavist::web
