// The broker credentials file: taken or refused, and a refusal never quotes the file.
#include "fuzz_support.h"

#include "rotavist/platform/broker/broker_settings.h"

#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    static const auto file = fuzz::scratch().path() / "credentials.json";
    const std::string_view bytes = fuzz::asText(data, size);
    fuzz::writeBytes(file, bytes);
    platform::BrokerSettings settings;
    try {
        platform::readBrokerCredentials(file, settings);
    } catch (const std::invalid_argument& e) {
        // Beside the file's name a refusal is a fixed text shorter than this.
        std::string message = e.what();
        message.erase(message.find(file.string()), file.string().size());
        if (bytes.size() > 100 && message.find(bytes) != std::string::npos)
            std::abort();
    }
    return 0;
}
