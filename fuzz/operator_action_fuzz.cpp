// Operator actions of a scripted session, parsed and then performed on the sample line. The
// input is one action a line, up to four: the session lives on from one input to the next.
#include "fuzz_support.h"

#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_host.h"

#include <stdexcept>

namespace {

struct Session {
    rotavist::platform::HeadlessEventLoop loop;
    rotavist::platform::LineHost host{{rotavist::fuzz::sampleLine(), {}}, loop};
    Session() {
        host.createControl();
        host.show();
        loop.runUntilIdle();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    static Session session;
    std::string_view input = fuzz::asText(data, size);
    for (int count = 0; !input.empty() && count < 4; ++count) {
        const std::string_view text = fuzz::takeUntil(input, '\n');
        try {
            session.host.perform(platform::parseOperatorAction(text));
            session.loop.runUntilIdle();
        } catch (const std::invalid_argument&) {
        }
    }
    return 0;
}
