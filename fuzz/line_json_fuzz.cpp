// line.json: the host settings a line platform starts with.
#include "fuzz_support.h"

#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_platform.h"

// Each input replaces line.json in the process's sample copy and gets a fresh platform; LineError
// is the accepted refusal, and other exceptions escape to the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    static const auto line = fuzz::sampleLine();
    fuzz::writeBytes(line / "line.json", fuzz::asText(data, size));
    platform::HeadlessEventLoop loop;
    try {
        platform::LinePlatform platform(line, loop);
        (void)platform.settings();
    } catch (const platform::LineError&) {
    }
    return 0;
}
