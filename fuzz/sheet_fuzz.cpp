// The sheet parser and the ranges the control reads from a sheet.
#include "fuzz_support.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/acquisition/link_text.h"
#include "rotavist/platform/acquisition/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    using namespace rotavist::platform;
    Sheet sheet;
    try {
        sheet = Sheet::parse(std::string(fuzz::asText(data, size)), "fuzz.csv");
    } catch (const Failure&) {
        // Text the parser refuses ends the input here. The reads below stand outside the try, so a
        // Failure from a sheet that was accepted escapes and stops the fuzzer.
        return 0;
    }
    for (const char* link : {"s!D13-E22", "s!B7,B8-C8", "s!A1-C4"}) {
        for (const auto& range : parseLinkText(link).ranges) {
            const Value cells = sheet.range(range);
            for (int column = 0; column < cells.columns(); ++column)
                for (int row = 0; row < cells.rows(); ++row)
                    (void)cells.at(column, row).isEmpty();
        }
    }
    // Goes one row past rowCount() to ask for cells beyond the end: with 3 rows, 0 to 4 are read.
    // The cap of 64 keeps long sheets quick.
    for (int row = 0; row <= sheet.rowCount() + 1 && row < 64; ++row)
        for (int column = 0; column < 8; ++column)
            (void)sheet.cell(column, row);
    return 0;
}
