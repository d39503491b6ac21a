/*
 * Escapes the characters a topic level cannot carry and turns them back, byte by byte, so UTF-8
 * sequences pass through unchanged.
 */
#include "rotavist/platform/broker/topic_names.h"

#include "rotavist/core/base/ascii.h"

namespace rotavist::platform {

std::string encodeTopicLevel(std::string_view name) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string level;
    level.reserve(name.size());
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes are negative and would pass the test for below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '+' || c == '#' || c == '%' || byte < 0x20 || byte == 0x7f) {
            level += '%';
            level += kDigits[byte >> 4];
            level += kDigits[byte & 0xf];
        } else {
            level += c;
        }
    }
    return level;
}

std::string decodeTopicLevel(std::string_view level) {
    std::string name;
    name.reserve(level.size());
    for (std::size_t i = 0; i < level.size(); ++i) {
        if (level[i] == '%' && i + 2 < level.size() && ascii::hexValue(level[i + 1]) >= 0 &&
            ascii::hexValue(level[i + 2]) >= 0) {
            name += static_cast<char>(ascii::hexValue(level[i + 1]) * 16 +
                                      ascii::hexValue(level[i + 2]));
            // Skips both digits; the decoded byte is not looked at again, so "%252F" becomes
            // "%2F", not "/".
            i += 2;
        } else {
            name += level[i];
        }
    }
    return name;
}

} // namespace rotavist::platform
