/*
 * Decodes percent-escapes into bytes in one pass and encodes bytes into escapes for a path
 * segment. Decoding is all or nothing: the first bad escape or NUL gives up the whole text.
 */
#include "rotavist/web/views/percent_encoding.h"

#include "rotavist/core/base/ascii.h"

namespace rotavist::web {

std::optional<std::string> percentDecoded(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+' && plusIsSpace) {
            c = ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" stops here with high at -1, while "%41"
            // gives 4 * 16 + 1 = 65, the letter A.
            const int high = i + 2 < text.size() ? ascii::hexValue(text[i + 1]) : -1;
            const int low = high >= 0 ? ascii::hexValue(text[i + 2]) : -1;
            if (low < 0)
                return std::nullopt;
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        // Tested after decoding, so a raw NUL and "%00" are refused alike.
        if (c == '\0')
            return std::nullopt;
        out.push_back(c);
    }
    return out;
}

std::string encodedSegment(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be negative from 0x80 up, which would index kHex out of range;
        // unsigned, 0xC3 gives 12 and 3, so "%C3".
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

} // namespace rotavist::web
