// A broker address as --mqtt and line.json give it: refused with a reason, or taken, and what
// it prints reads back as the same broker.
#include "fuzz_support.h"

#include "rotavist/platform/broker/broker_settings.h"

#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist::platform;
    BrokerSettings settings;
    try {
        settings = parseBrokerUrl(std::string(rotavist::fuzz::asText(data, size)));
    } catch (const std::invalid_argument&) {
        return 0;
    }
    const BrokerSettings again = parseBrokerUrl(settings.address());
    if (again.host != settings.host || again.port != settings.port || again.tls != settings.tls ||
        again.prefix != settings.prefix)
        std::abort();
    (void)settings.topic("var/x");
    return 0;
}
