// Any text simdjson's reader takes, nlohmann takes with the same events.
#include "fuzz_support.h"

#include "../tests/support/json_events.h"
#include "rotavist/platform/json/simdjson_sax.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = rotavist::fuzz::asText(data, size);
    rotavist::testing::JsonEvents fast;
    if (!rotavist::platform::simdjsonSaxParse(text, fast))
        return 0;
    rotavist::testing::JsonEvents full;
    // The event texts are compared only once nlohmann has taken the text too. A difference ends in
    // abort, which the fuzzer records as a crash and keeps the input for.
    if (!nlohmann::json::sax_parse(text, &full) || full.text() != fast.text())
        std::abort();
    return 0;
}
