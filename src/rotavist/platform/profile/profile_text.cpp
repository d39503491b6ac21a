/*
 * Looks a key up in INI text by scanning it line by line, and turns the value found into unquoted
 * text or a number. Decoding comes first, because the lookup compares bytes as Windows-1252
 * characters. The lookup and the quote and default helpers return views into the text they were
 * given, so that text must outlive the result. Nothing is kept between calls.
 */
#include "rotavist/platform/profile/profile_text.h"

#include <array>
#include <utility>

namespace rotavist::platform {

namespace {

// Ctrl-Z counts as a blank: old DOS editors ended files with it.
bool isBlank(char c) {
    switch (c) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
    case '\x1A':
        return true;
    default:
        return false;
    }
}

std::string_view trimStart(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view trimEnd(std::string_view text) {
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view trim(std::string_view text) {
    return trimEnd(trimStart(text));
}

// Upper case to lower case in Windows-1252, the 8-bit page the names are compared in.
unsigned char lower1252(unsigned char c) {
    // Capitals sit 0x20 below their small letters, so 0xC4 becomes 0xE4. 0xD7 is the
    // multiplication sign; shifting it would make it equal to the division sign at 0xF7.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A:
        return 0x9A; // S with caron
    case 0x8C:
        return 0x9C; // OE
    case 0x8E:
        return 0x9E; // Z with caron
    case 0x9F:
        return 0xFF; // Y with diaeresis
    default:
        return c;
    }
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower1252(static_cast<unsigned char>(a[i])) !=
            lower1252(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The header's name, or nothing for a line that is no header.
std::optional<std::string_view> headerName(std::string_view line) {
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    // The last bracket closes the name: [a]b] gives a]b, and text after it is ignored. A line with
    // no closing bracket is no header and may still be read as a key line.
    const auto close = line.rfind(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trim(line.substr(1, close - 1));
}

char windows1252(char16_t unit) {
    static constexpr std::array<std::pair<char16_t, unsigned char>, 27> kSpecials{{
        {u'\u20AC', 0x80}, {u'\u201A', 0x82}, {u'\u0192', 0x83}, {u'\u201E', 0x84},
        {u'\u2026', 0x85}, {u'\u2020', 0x86}, {u'\u2021', 0x87}, {u'\u02C6', 0x88},
        {u'\u2030', 0x89}, {u'\u0160', 0x8A}, {u'\u2039', 0x8B}, {u'\u0152', 0x8C},
        {u'\u017D', 0x8E}, {u'\u2018', 0x91}, {u'\u2019', 0x92}, {u'\u201C', 0x93},
        {u'\u201D', 0x94}, {u'\u2022', 0x95}, {u'\u2013', 0x96}, {u'\u2014', 0x97},
        {u'\u02DC', 0x98}, {u'\u2122', 0x99}, {u'\u0161', 0x9A}, {u'\u203A', 0x9B},
        {u'\u0153', 0x9C}, {u'\u017E', 0x9E}, {u'\u0178', 0x9F},
    }};
    // In these two ranges the page and Unicode share their numbers.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    // The five holes of the page map to themselves.
    if (unit == 0x81 || unit == 0x8D || unit == 0x8F || unit == 0x90 || unit == 0x9D)
        return static_cast<char>(unit);
    for (const auto& [code, byte] : kSpecials) {
        if (code == unit)
            return static_cast<char>(byte);
    }
    return '?';
}

} // namespace

std::string decodeProfileBytes(std::string bytes) {
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xFE)
        return bytes;
    std::string text;
    text.reserve(bytes.size() / 2);
    // Starts past the two mark bytes; an odd byte left at the end is dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first: AC 20 gives 0x20AC, the euro sign, which becomes 0x80.
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                static_cast<unsigned char>(bytes[i + 1]) << 8);
        // A surrogate pair is one character the page lacks: one '?', not two.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            continue;
        text += unit >= 0xD800 && unit <= 0xDBFF ? '?' : windows1252(unit);
    }
    return text;
}

std::optional<std::string_view> findProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
    section = trim(section);
    key = trim(key);
    bool inSection = false;
    std::size_t start = 0;
    while (start < text.size()) {
        // CR LF counts as two line ends; the empty line between them is skipped below.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trim(text.substr(start, end - start));
        // After the last line this goes beyond the size, which ends the loop.
        start = end + 1;
        if (line.empty())
            continue;
        if (const auto name = headerName(line)) {
            // Only the first section of a name is searched.
            if (inSection)
                return std::nullopt;
            inSection = equalsNoCase(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        // The first equals sign splits the line, so a=b=c gives key a the value b=c.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        // The first matching line wins, even when its value is empty.
        if (equalsNoCase(trimEnd(line.substr(0, equals)), key))
            return stripProfileQuotes(trimStart(line.substr(equals + 1)));
    }
    return std::nullopt;
}

std::string_view stripProfileQuotes(std::string_view value) {
    // Without the length test a lone quote would match itself and the new length would underflow.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string_view profileDefault(std::string_view defaultValue) {
    // Just spaces go here; a trailing tab stays, unlike in values from the file.
    while (!defaultValue.empty() && defaultValue.back() == ' ')
        defaultValue.remove_suffix(1);
    return stripProfileQuotes(defaultValue);
}

std::uint32_t parseProfileInteger(std::string_view value) {
    std::size_t i = 0;
    // Where char is signed, the cast keeps bytes from 0x80 up from counting as negative and being
    // skipped.
    while (i < value.size() && static_cast<unsigned char>(value[i]) <= 0x20)
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    std::uint32_t base = 10;
    // The prefix letter must be small: 0X1F stops at X and gives 0.
    if (i + 1 < value.size() && value[i] == '0') {
        switch (value[i + 1]) {
        case 'x':
            base = 16;
            break;
        case 'o':
            base = 8;
            break;
        case 'b':
            base = 2;
            break;
        default:
            break;
        }
        if (base != 10)
            i += 2;
    }
    std::uint32_t result = 0;
    for (; i < value.size(); ++i) {
        const char c = value[i];
        // Starting at base makes a character that is no digit end the loop.
        std::uint32_t digit = base;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'z')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'Z')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        if (digit >= base)
            break;
        // 0x1F gives 1 * 16 + 15 = 31; 4294967297 wraps to 1.
        result = result * base + digit;
    }
    // -1 comes back as 4294967295.
    return negative ? 0u - result : result;
}

} // namespace rotavist::platform
