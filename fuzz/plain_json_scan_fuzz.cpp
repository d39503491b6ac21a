// Any text the quick JSON scan takes, the full parser takes with the same events.
#include "fuzz_support.h"

#include "../tests/support/json_events.h"
#include "rotavist/platform/json/plain_json_scan.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = rotavist::fuzz::asText(data, size);
    rotavist::testing::JsonEvents quick;
    if (!rotavist::platform::scanPlainJson(text, quick))
        return 0;
    rotavist::testing::JsonEvents full;
    if (!nlohmann::json::sax_parse(text, &full) || full.text() != quick.text())
        std::abort();
    return 0;
}
