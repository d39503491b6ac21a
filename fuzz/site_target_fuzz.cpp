// A request target as the web view reads it: any text is parsed or refused as BadRequest,
// never anything else; a parsed segment holds no slash and no NUL; a segment encoded for a URL
// reads back as itself.
#include "fuzz_support.h"

#include "rotavist/web/views/percent_encoding.h"
#include "rotavist/web/views/site_target.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist::web;
    const std::string_view text = rotavist::fuzz::asText(data, size);
    try {
        const SiteTarget target = parseTarget(text);
        for (const auto& segment : target.segments)
            if (segment.empty() || segment.find('/') != std::string::npos ||
                segment.find('\0') != std::string::npos)
                std::abort();
        for (const auto& [name, value] : target.query) {
            (void)value;
            (void)target.number(name, 1, 8);
        }
    } catch (const BadRequest&) {
        // refused, with its reason
    }
    const std::string segment(text);
    if (!segment.empty() && segment.find('/') == std::string::npos &&
        segment.find('\0') == std::string::npos) {
        const SiteTarget again = parseTarget("/" + encodedSegment(segment));
        if (again.segments.size() != 1 || again.segments[0] != segment)
            std::abort();
    }
    return 0;
}
