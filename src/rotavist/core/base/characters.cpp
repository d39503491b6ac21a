/*
 * Walks a text from its first byte, since UTF-8 characters vary in length and a position cannot be
 * turned into a byte offset directly. Counting and cutting share one stepping rule, so a position
 * below characterCount always has a character for characters() to return. isUtf8 walks separately
 * with stricter ranges and stops at the first malformed sequence.
 */
#include "rotavist/core/base/characters.h"

namespace rotavist {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The byte after the character that begins at `at` (at < text.size()).
std::size_t nextCharacter(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // C0, C1 and F5 to FF begin no well-formed sequence, so they keep length 1, as do ASCII and
    // stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (at + length > text.size())
        return at + 1;
    // A broken sequence gives up its lead byte only: in C3 41 the C3 is one character and the 41
    // is then read as the letter A.
    for (std::size_t i = 1; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(text[at + i])))
            return at + 1;
    return at + length;
}

// The byte where character position `position` begins, or text.size() past the end.
std::size_t byteOf(std::string_view text, std::size_t position) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < position && at < text.size(); ++n)
        at = nextCharacter(text, at);
    return at;
}

} // namespace

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at = nextCharacter(text, at))
        ++count;
    return count;
}

bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The second byte's range narrows for the leads that would allow an overlong form, a
        // surrogate or a code point past U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : low;
            high = lead == 0xED ? 0x9F : high;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : low;
            high = lead == 0xF4 ? 0x8F : high;
        } else {
            return false;
        }
        if (at + length > text.size())
            return false;
        // For example ED A0 80 would encode the surrogate U+D800; its second byte A0 is above the
        // limit 9F, so it is refused.
        const auto second = static_cast<unsigned char>(text[at + 1]);
        if (second < low || second > high)
            return false;
        for (std::size_t i = 2; i < length; ++i)
            if (!isContinuation(static_cast<unsigned char>(text[at + i])))
                return false;
        at += length;
    }
    return true;
}

std::string_view characters(std::string_view text, std::size_t first, std::size_t count) {
    const std::size_t begin = byteOf(text, first);
    // The second walk starts at begin and yields an offset relative to it. For bytes 61 C3 A9 62
    // with first 1 and count 1, begin is 1, the walk gives 2 and end is 3.
    const std::size_t end = begin + byteOf(text.substr(begin), count);
    return text.substr(begin, end - begin);
}

} // namespace rotavist
