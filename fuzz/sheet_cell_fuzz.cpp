// One unquoted sheet field: what it holds, and its value as the control then uses it.
#include "fuzz_support.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/acquisition/sheet_cell.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    const Value value = platform::sheetCellValue(fuzz::asText(data, size));
    try {
        (void)value.toText();
        (void)value.format("hh:mm:ss");
        (void)value.format("DD.MM.YYYY");
        (void)value.compareWith(0);
        (void)(value / Value(24.0));
    } catch (const Failure&) {
    }
    return 0;
}
