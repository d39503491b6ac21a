// The site of `rotavist serve`: every machine of the lines it is given, as web.md's routes and
// messages say (docs/serve.md has the protocol).
#pragma once

#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/line/line_platform.h"
#include "rotavist/web/views/site.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rotavist::web {

struct SiteLine {
    std::filesystem::path dir;
    // The plant's broker for this line; empty: line.json's "mqtt", or the line's own files.
    std::string brokerUrl;
};

struct SiteOptions {
    // The rotavist command, run as a child for a PDF report; empty: no PDF downloads.
    std::filesystem::path command;
    // Scenes nobody watches that are kept for the next viewer; past it the least recently used
    // idle scene goes. A scene with viewers is never dropped.
    std::size_t sceneCache = 32;
    // A PDF child's bounds: its output and its time, after which it is killed.
    std::size_t reportMaxBytes = 64 * 1024 * 1024;
    std::chrono::milliseconds reportTimeout{60'000};
};

// Lines are numbered from 1 in the order given. Throws platform::LineError for a line that
// cannot be used. The loop must outlive the site.
std::unique_ptr<Site> makeLineSite(std::vector<SiteLine> lines, platform::EventLoop& loop,
                                   SiteOptions options);

} // namespace rotavist::web
