// A process variable's payload from the broker, read as a panel reads it, and its value
// written back as a panel publishes it.
#include "fuzz_support.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/variables/value_json.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    Value value;
    try {
        value = platform::valueFromJsonText(fuzz::asText(data, size));
    } catch (const Failure&) {
        return 0;
    }
    // A value taken from JSON goes back to JSON, and that is read again.
    const std::string payload = platform::valueToJson(value).dump();
    (void)platform::valueFromJsonText(payload);
    (void)value.toText('.');
    return 0;
}
