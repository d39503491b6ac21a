// Text-to-value conversions and formats. The input is "pattern\ntext": the text is converted
// every way the control converts, and formatted with the pattern.
#include "fuzz_support.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/base/value.h"

namespace {

// Gives each conversion its own catch, so a Failure in one does not keep the next from running.
// Other exceptions pass through and stop the fuzzer.
template <class Step> void attempt(Step step) {
    try {
        step();
    } catch (const rotavist::Failure&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    std::string_view input = fuzz::asText(data, size);
    // Takes the pattern off the front of input, so text must be made after it: "0.00\n12,5" leaves
    // "12,5" to convert.
    const std::string_view pattern = fuzz::takeUntil(input, '\n');
    const Value text{input};
    // When parseNumber refuses the text for one decimal sign, the formats of that round are
    // skipped and the other sign is still tried.
    for (char point : {'.', ','}) {
        attempt([&] {
            const double number = parseNumber(input, point);
            (void)Value(number).toText(point);
            (void)Value(number).format(pattern, point);
            (void)Value::date(number).format(pattern, point);
            (void)Value::splitDate(number);
        });
    }
    attempt([&] { (void)text.toInt16(); });
    attempt([&] { (void)text.toInt32(); });
    attempt([&] { (void)text.toSingle(); });
    attempt([&] { (void)text.toBool(); });
    attempt([&] { (void)text.compareWith(0); });
    attempt([&] { (void)text.format(pattern); });
    attempt([&] { (void)(text + Value(1.0)).toText(); });
    attempt([&] { (void)(text * Value(std::int16_t{2})).toText(); });
    attempt([&] { (void)(Value(1.0) / text).toText(); });
    return 0;
}
