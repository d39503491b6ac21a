#include "rotavist/platform/json/plain_json_scan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace rotavist::platform {

namespace {

using Sax = nlohmann::json_sax<nlohmann::json>;

// Deeper nesting goes to the full parser, which keeps its own stack.
constexpr std::size_t kMaxDepth = 32;
// Whole numbers of up to this many digits fit any integer type the handler takes.
constexpr std::size_t kMaxDigits = 18;
constexpr std::size_t kUnknownSize = std::numeric_limits<std::size_t>::max();

// The characters a string holds as they are: printable ASCII but the quote and the backslash.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

class Scanner {
public:
    Scanner(std::string_view text, Sax& handler) : m_text(text), m_handler(handler) {}

    bool run() {
        std::array<char, kMaxDepth> open{};
        std::size_t depth = 0;
        skipSpace();
        for (;;) {
            // A value begins here.
            if (atEnd())
                return false;
            const char c = m_text[m_at];
            if (c == '{' || c == '[') {
                ++m_at;
                if (!(c == '{' ? m_handler.start_object(kUnknownSize)
                               : m_handler.start_array(kUnknownSize)))
                    return false;
                skipSpace();
                if (!atEnd() && m_text[m_at] == (c == '{' ? '}' : ']')) {
                    ++m_at;
                    if (!(c == '{' ? m_handler.end_object() : m_handler.end_array()))
                        return false;
                } else {
                    if (depth == kMaxDepth)
                        return false;
                    open[depth++] = c;
                    if (c == '{' && !memberKey())
                        return false;
                    continue;
                }
            } else if (!scalar()) {
                return false;
            }
            // After a value: close what ends here, until a comma asks for the next value.
            for (;;) {
                skipSpace();
                if (depth == 0)
                    return atEnd();
                if (atEnd())
                    return false;
                const bool inObject = open[depth - 1] == '{';
                if (m_text[m_at] == ',') {
                    ++m_at;
                    skipSpace();
                    if (inObject && !memberKey())
                        return false;
                    break;
                }
                if (m_text[m_at] != (inObject ? '}' : ']'))
                    return false;
                ++m_at;
                --depth;
                if (!(inObject ? m_handler.end_object() : m_handler.end_array()))
                    return false;
            }
        }
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }

    void skipSpace() {
        while (!atEnd()) {
            const char c = m_text[m_at];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_at;
        }
    }

    // A key, its colon and the space before its value.
    bool memberKey() {
        if (atEnd() || m_text[m_at] != '"' || !string())
            return false;
        if (!m_handler.key(m_string))
            return false;
        skipSpace();
        if (atEnd() || m_text[m_at] != ':')
            return false;
        ++m_at;
        skipSpace();
        return true;
    }

    bool scalar() {
        const char c = m_text[m_at];
        if (c == '"')
            return string() && m_handler.string(m_string);
        if (c >= '0' && c <= '9')
            return number();
        if (literal("true"))
            return m_handler.boolean(true);
        if (literal("false"))
            return m_handler.boolean(false);
        if (literal("null"))
            return m_handler.null();
        return false;
    }

    bool literal(std::string_view word) {
        if (m_text.substr(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }

    // A whole number without sign, fraction or exponent; the rest is the full parser's.
    bool number() {
        const std::size_t begin = m_at;
        std::uint64_t value = 0;
        while (!atEnd() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            value = value * 10 + static_cast<std::uint64_t>(m_text[m_at++] - '0');
        const std::size_t digits = m_at - begin;
        if (digits > kMaxDigits || (digits > 1 && m_text[begin] == '0'))
            return false;
        if (!atEnd()) {
            const char next = m_text[m_at];
            if (next == '.' || next == 'e' || next == 'E')
                return false;
        }
        return m_handler.number_unsigned(value);
    }

    // The string beginning at the quote here, decoded into m_string. Each run between escapes
    // is checked first and copied at once, so a text without escapes is one allocation.
    bool string() {
        m_string.clear();
        ++m_at;
        for (;;) {
            const std::size_t begin = m_at;
            if (!skipRun())
                return false;
            m_string.append(m_text.data() + begin, m_at - begin);
            if (atEnd())
                return false;
            if (m_text[m_at] == '"') {
                ++m_at;
                return true;
            }
            if (m_text[m_at] != '\\' || !escape())
                return false; // a control character, or an escape the full parser judges
        }
    }

    // Past plain characters and well-formed UTF-8 up to a quote, a backslash, a control
    // character or the end; false at bytes that are no UTF-8.
    bool skipRun() {
        const char* const end = m_text.data() + m_text.size();
        for (;;) {
            const char* at = m_text.data() + m_at;
            while (at != end && kPlain[static_cast<unsigned char>(*at)])
                ++at;
            m_at = static_cast<std::size_t>(at - m_text.data());
            if (at == end || static_cast<unsigned char>(*at) < 0x80)
                return true;
            if (!skipUtf8Sequence())
                return false;
        }
    }

    std::uint8_t byteAt(std::size_t offset) const {
        return m_at + offset < m_text.size() ? static_cast<std::uint8_t>(m_text[m_at + offset]) : 0;
    }

    // One well-formed UTF-8 sequence (no overlong form, no surrogate, nothing past U+10FFFF).
    bool skipUtf8Sequence() {
        const std::uint8_t lead = byteAt(0);
        std::uint8_t low = 0x80, high = 0xBF;
        std::size_t length = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            const std::uint8_t next = byteAt(i);
            if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
                return false;
        }
        m_at += length;
        return true;
    }

    bool escape() {
        const char c = static_cast<char>(byteAt(1));
        m_at += 2;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            m_string.push_back(c);
            return true;
        case 'b':
            m_string.push_back('\b');
            return true;
        case 'f':
            m_string.push_back('\f');
            return true;
        case 'n':
            m_string.push_back('\n');
            return true;
        case 'r':
            m_string.push_back('\r');
            return true;
        case 't':
            m_string.push_back('\t');
            return true;
        case 'u':
            return unicodeEscape();
        default:
            return false;
        }
    }

    // Four hex digits here, or -1.
    long hexQuad() {
        if (m_text.size() - m_at < 4)
            return -1;
        long value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const char c = m_text[m_at + i];
            int digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return -1;
            value = value * 16 + digit;
        }
        m_at += 4;
        return value;
    }

    // After "\u": a code point, a surrogate pair as one, written as UTF-8.
    bool unicodeEscape() {
        long code = hexQuad();
        if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF))
            return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (!literal("\\u"))
                return false;
            const long low = hexQuad();
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        const auto unit = [this](long bits) { m_string.push_back(static_cast<char>(bits)); };
        if (code < 0x80) {
            unit(code);
        } else if (code < 0x800) {
            unit(0xC0 | (code >> 6));
            unit(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            unit(0xE0 | (code >> 12));
            unit(0x80 | ((code >> 6) & 0x3F));
            unit(0x80 | (code & 0x3F));
        } else {
            unit(0xF0 | (code >> 18));
            unit(0x80 | ((code >> 12) & 0x3F));
            unit(0x80 | ((code >> 6) & 0x3F));
            unit(0x80 | (code & 0x3F));
        }
        return true;
    }

    std::string_view m_text;
    Sax& m_handler;
    std::size_t m_at = 0;
    std::string m_string; // the last string or key, which the handler may take
};

} // namespace

bool scanPlainJson(std::string_view text, nlohmann::json_sax<nlohmann::json>& handler) {
    return Scanner(text, handler).run();
}

} // namespace rotavist::platform
