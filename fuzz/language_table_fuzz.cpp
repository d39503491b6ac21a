// A language table file, and the line's tables loaded with it.
#include "fuzz_support.h"

#include "rotavist/platform/components/language_service.h"

// A Failure is the accepted answer to malformed bytes, both from loadTable and from text; other
// exceptions escape to the fuzzer as findings.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    static const auto directory = fuzz::scratch().path() / "languages";
    const auto file = directory / "xx.json";
    fuzz::writeBytes(file, fuzz::asText(data, size));
    try {
        const auto table = platform::LanguageService::loadTable(file);
        (void)table.texts.size();
    } catch (const Failure&) {
    }
    // Built outside the try blocks, so even a Failure thrown by the constructor would escape.
    platform::LanguageService service(directory, "xx");
    try {
        (void)service.text("VRX_Speed.11");
    } catch (const Failure&) {
    }
    return 0;
}
