#include "rotavist/platform/line/text_direction.h"

#include "rotavist/core/base/failure.h"

namespace rotavist::platform {
namespace {

// The next code point of UTF-8 text at i, moving i past it; 0xFFFD for a malformed sequence.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    char32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return code;
}

bool isRightToLeftLetter(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

// Digits, spaces, punctuation and symbols take the direction of the text around them.
bool isNeutralOrWeak(char32_t c) {
    if (c < 0x80)
        return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    return (c >= 0x0080 && c <= 0x00BF && c != 0x00AA && c != 0x00B5 && c != 0x00BA) ||
           c == 0x00D7 || c == 0x00F7 || (c >= 0x02B9 && c <= 0x036F) ||
           (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFE00 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF20) || c == 0xFFFD;
}

} // namespace

bool startsRightToLeft(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        if (isRightToLeftLetter(c))
            return true;
        if (!isNeutralOrWeak(c))
            return false;
    }
    return false;
}

bool readsRightToLeft(bool arabicLayout, std::string_view languageName) {
    return arabicLayout || startsRightToLeft(languageName);
}

bool readsRightToLeft(LineHost& host) {
    const bool arabic = host.context().resolution().arabic;
    try {
        return readsRightToLeft(arabic, host.languages().current().name);
    } catch (const Failure&) {
        return arabic; // no table loaded: the control's own layout decides
    }
}

} // namespace rotavist::platform
