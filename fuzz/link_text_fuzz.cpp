// Link texts as a data-acquisition object is opened with them.
#include "fuzz_support.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/acquisition/link_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    using namespace rotavist::platform;
    try {
        const LinkText link = parseLinkText(std::string(fuzz::asText(data, size)));
        for (const auto& range : link.ranges) {
            if (range.firstColumn < 1 || range.lastColumn > kLastColumn || range.firstRow < 1 ||
                range.lastRow > kLastRow || range.columns() < 1 || range.rows() < 1)
                __builtin_trap(); // a range the parser accepted must lie in the sheet
            (void)cellName(range.lastColumn, range.lastRow);
        }
    } catch (const Failure& failure) {
        (void)quotedText(failure.description());
    }
    return 0;
}
