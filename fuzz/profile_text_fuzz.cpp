// The profile functions' reading of an INI text: decoding, look-ups and integer values. The
// input is "section\nkey\n" followed by the file's bytes.
#include "fuzz_support.h"

#include "rotavist/platform/profile/profile_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist::platform;
    std::string_view input = rotavist::fuzz::asText(data, size);
    const std::string section(rotavist::fuzz::takeUntil(input, '\n'));
    const std::string key(rotavist::fuzz::takeUntil(input, '\n'));
    const std::string text = decodeProfileBytes(std::string(input));
    if (const auto value = findProfileValue(text, section, key)) {
        (void)stripProfileQuotes(*value);
        (void)parseProfileInteger(*value);
    }
    (void)profileDefault(section);
    (void)parseProfileInteger(key);
    return 0;
}
