// Names inside one topic level: what is encoded holds no level separator, wildcard or control
// character, and decodes to the name again; any level decodes without fault.
#include "fuzz_support.h"

#include "rotavist/platform/broker/topic_names.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist::platform;
    const std::string_view name = rotavist::fuzz::asText(data, size);
    const std::string level = encodeTopicLevel(name);
    for (const char c : level)
        if (c == '/' || c == '+' || c == '#' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            std::abort();
    if (decodeTopicLevel(level) != name)
        std::abort();
    (void)decodeTopicLevel(name);
    return 0;
}
