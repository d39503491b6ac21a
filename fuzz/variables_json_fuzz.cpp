// variables.json: the process variables a line starts with.
#include "fuzz_support.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/variables/memory_variable_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    // A new server for each input, so no variable is carried over from the one before.
    platform::MemoryVariableServer server;
    try {
        // The variable is read only after a successful load.
        server.loadText(fuzz::asText(data, size), "variables.json");
        (void)server.ReadVariable("Ch-1.intern<.aktuelle_maschine>").toInt16();
    } catch (const Failure&) {
    }
    return 0;
}
