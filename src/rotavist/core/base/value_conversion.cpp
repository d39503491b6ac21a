// The conversions of a value to numbers and to Boolean, and the one text-to-number parser that
// all of them share.
#include "rotavist/core/base/value.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace rotavist {

namespace {

// A parsed number kept exact: the decimal digits are not rounded to a double before an integer
// conversion rounds them, so "2.5" is exactly a half.
struct ParsedNumber {
    bool negative = false;
    bool radix = false; // &H or &O: the value is `whole`, without digits
    std::uint64_t whole = 0;
    std::string digits;        // significant digits, no leading or trailing zeros
    std::int64_t exponent = 0; // value = digits * 10^exponent
};

// Far beyond any double; keeps the exponent arithmetic from overflowing.
constexpr std::int64_t kExponentLimit = 100000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

using ascii::equalIgnoringCase;
using ascii::lower;

// The length of the blank at `i` (space, tab, CR, LF, FF, VT or a UTF-8 no-break space), or 0.
std::size_t blankAt(std::string_view t, std::size_t i) {
    const char c = t[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
        return 1;
    }
    if (c == '\xC2' && i + 1 < t.size() && t[i + 1] == '\xA0') {
        return 2;
    }
    return 0;
}

// Signs, parentheses, currency sign and blanks around the number itself.
struct Affixes {
    bool sign = false;
    bool negative = false;
    bool open = false;
    bool closed = false;
    bool currency = false;
};

enum class Side { Before, After };

// Only the parenthesis tells the two sides apart: one may open before the number (not after a
// sign) and close after it.
void readAffixes(std::string_view t, std::size_t& i, Affixes& a, Side side) {
    while (i < t.size()) {
        const char c = t[i];
        if (const std::size_t blank = blankAt(t, i); blank > 0) {
            i += blank;
        } else if ((c == '+' || c == '-') && !a.sign && !a.open) {
            a.sign = true;
            a.negative = c == '-';
            ++i;
        } else if (side == Side::Before && c == '(' && !a.open && !a.sign) {
            a.open = true;
            ++i;
        } else if (side == Side::After && c == ')' && a.open && !a.closed) {
            a.closed = true;
            ++i;
        } else if (c == '$' && !a.currency) {
            a.currency = true;
            ++i;
        } else {
            return;
        }
    }
}

// "&H1F" or "&O17"; integers only.
bool readRadix(std::string_view t, std::size_t& i, ParsedNumber& n) {
    if (i + 1 >= t.size() || t[i] != '&') {
        return false;
    }
    const char kind = lower(t[i + 1]);
    if (kind != 'h' && kind != 'o') {
        return false;
    }
    const unsigned base = kind == 'h' ? 16 : 8;
    std::size_t j = i + 2;
    const std::size_t first = j;
    for (; j < t.size(); ++j) {
        const char c = lower(t[j]);
        unsigned digit = 0;
        if (isDigit(c)) {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else {
            break;
        }
        if (digit >= base) {
            break;
        }
        if (n.whole > (std::numeric_limits<std::uint64_t>::max() - digit) / base) {
            throw standardFailure(err::kOverflow);
        }
        n.whole = n.whole * base + digit;
    }
    if (j == first) {
        return false;
    }
    n.radix = true;
    i = j;
    return true;
}

// Digits with thousands separators after the first digit, a decimal point, an exponent.
bool readDecimal(std::string_view t, std::size_t& i, ParsedNumber& n, char decimalPoint) {
    const char thousands = decimalPoint == ',' ? '.' : ',';
    bool anyDigit = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (isDigit(c)) {
            anyDigit = true;
            if (!n.digits.empty() || c != '0') {
                n.digits.push_back(c);
            }
        } else if (c != thousands || !anyDigit) {
            break;
        }
    }
    if (i < t.size() && t[i] == decimalPoint) {
        for (++i; i < t.size() && isDigit(t[i]); ++i) {
            anyDigit = true;
            --n.exponent;
            if (!n.digits.empty() || t[i] != '0') {
                n.digits.push_back(t[i]);
            }
        }
    }
    if (!anyDigit) {
        return false;
    }
    if (i < t.size() && lower(t[i]) == 'e') {
        std::size_t j = i + 1;
        bool minus = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
            minus = t[j] == '-';
            ++j;
        }
        std::int64_t e = 0;
        const std::size_t first = j;
        for (; j < t.size() && isDigit(t[j]); ++j) {
            e = std::min(kExponentLimit, e * 10 + (t[j] - '0'));
        }
        if (j > first) {
            n.exponent += minus ? -e : e;
            i = j;
        }
    }
    while (!n.digits.empty() && n.digits.back() == '0') {
        n.digits.pop_back();
        ++n.exponent;
    }
    n.exponent = std::clamp(n.exponent, -2 * kExponentLimit, 2 * kExponentLimit);
    return true;
}

// Throws 13 for a text that is no number, 6 for a radix number beyond 64 bits.
ParsedNumber parse(std::string_view text, char decimalPoint) {
    ParsedNumber n;
    Affixes affixes;
    std::size_t i = 0;
    readAffixes(text, i, affixes, Side::Before);
    if (!readRadix(text, i, n) && !readDecimal(text, i, n, decimalPoint)) {
        throw standardFailure(err::kTypeMismatch);
    }
    readAffixes(text, i, affixes, Side::After);
    if (i != text.size() || affixes.open != affixes.closed) {
        throw standardFailure(err::kTypeMismatch);
    }
    n.negative = affixes.negative || affixes.open;
    return n;
}

double toDoubleExact(const ParsedNumber& n) {
    if (n.radix) {
        const double v = static_cast<double>(n.whole);
        return n.negative ? -v : v;
    }
    if (n.digits.empty()) {
        return 0.0;
    }
    // from_chars rounds correctly and ignores the C locale.
    const std::string text = n.digits + "e" + std::to_string(n.exponent);
    double v = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    if (result.ec == std::errc::result_out_of_range) {
        if (n.exponent + static_cast<std::int64_t>(n.digits.size()) > 0) {
            throw standardFailure(err::kOverflow);
        }
        return 0.0;
    }
    return n.negative ? -v : v;
}

// Rounds halves to the even neighbour on the exact digits; nullopt when the magnitude cannot
// fit 64 bits.
std::optional<std::int64_t> roundedExact(const ParsedNumber& n) {
    if (n.radix) {
        if (n.whole > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        const auto v = static_cast<std::int64_t>(n.whole);
        return n.negative ? -v : v;
    }
    if (n.digits.empty()) {
        return 0;
    }
    const std::int64_t intLength = static_cast<std::int64_t>(n.digits.size()) + n.exponent;
    if (intLength > 18) {
        return std::nullopt;
    }
    std::int64_t whole = 0;
    for (std::int64_t k = 0; k < intLength; ++k) {
        const bool inDigits = k < static_cast<std::int64_t>(n.digits.size());
        whole = whole * 10 + (inDigits ? n.digits[static_cast<std::size_t>(k)] - '0' : 0);
    }
    if (n.exponent < 0) {
        // Trailing zeros are stripped, so digits after the first fraction digit are not all 0.
        const std::int64_t fractionStart = std::max<std::int64_t>(intLength, 0);
        const int first =
            intLength < 0 ? 0 : n.digits[static_cast<std::size_t>(fractionStart)] - '0';
        const bool more =
            intLength < 0 || fractionStart + 1 < static_cast<std::int64_t>(n.digits.size());
        if (first > 5 || (first == 5 && (more || whole % 2 != 0))) {
            ++whole;
        }
    }
    return n.negative ? -whole : whole;
}

double roundHalfEven(double v) {
    const double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5) {
        return 2.0 * std::round(v / 2.0);
    }
    return r;
}

template <typename Int> Int roundedTo(const Value& v) {
    constexpr auto lo = static_cast<std::int64_t>(std::numeric_limits<Int>::min());
    constexpr auto hi = static_cast<std::int64_t>(std::numeric_limits<Int>::max());
    std::int64_t n = 0;
    switch (v.kind()) {
    case Value::Kind::Empty:
        return 0;
    case Value::Kind::Boolean:
        return static_cast<Int>(v.toBool() ? -1 : 0);
    case Value::Kind::Text: {
        // Unverified: a &H or &O text above the signed range is taken as its plain value and
        // overflows rather than wrapping into a negative number.
        const auto exact = roundedExact(parse(v.toText(), '.'));
        if (!exact) {
            throw standardFailure(err::kOverflow);
        }
        n = *exact;
        break;
    }
    case Value::Kind::Array:
    case Value::Kind::Object:
        throw standardFailure(err::kTypeMismatch);
    default: {
        const double d = v.toDouble();
        if (!std::isfinite(d)) {
            throw standardFailure(err::kOverflow);
        }
        const double r = roundHalfEven(d);
        if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) {
            throw standardFailure(err::kOverflow);
        }
        return static_cast<Int>(r);
    }
    }
    if (n < lo || n > hi) {
        throw standardFailure(err::kOverflow);
    }
    return static_cast<Int>(n);
}

} // namespace

double parseNumber(std::string_view text, char decimalPoint) {
    return toDoubleExact(parse(text, decimalPoint));
}

std::int16_t Value::toInt16() const {
    if (const auto* v = std::get_if<std::int16_t>(&m_data)) {
        return *v;
    }
    return roundedTo<std::int16_t>(*this);
}

std::int32_t Value::toInt32() const {
    if (const auto* v = std::get_if<std::int32_t>(&m_data)) {
        return *v;
    }
    return roundedTo<std::int32_t>(*this);
}

float Value::toSingle() const {
    const double d = toDouble();
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        throw standardFailure(err::kOverflow);
    }
    return static_cast<float>(d);
}

double Value::toDouble() const {
    switch (kind()) {
    case Kind::Empty:
        return 0.0;
    case Kind::Boolean:
        return std::get<Boolean>(m_data).value ? -1.0 : 0.0;
    case Kind::Int16:
        return std::get<std::int16_t>(m_data);
    case Kind::Int32:
        return std::get<std::int32_t>(m_data);
    case Kind::Double:
        return std::get<double>(m_data);
    case Kind::Date:
        return std::get<Date>(m_data).serial;
    case Kind::Text:
        return parseNumber(std::get<std::string>(m_data));
    case Kind::Array:
    case Kind::Object:
        break;
    }
    throw standardFailure(err::kTypeMismatch);
}

bool Value::toBool() const {
    switch (kind()) {
    case Kind::Boolean:
        return std::get<Boolean>(m_data).value;
    case Kind::Text: {
        const std::string& t = std::get<std::string>(m_data);
        // The #TRUE# and #FALSE# forms hold in every language and match case exactly; the English
        // words do not care about case. Neither allows blanks around them.
        if (t == "#TRUE#" || equalIgnoringCase(t, "True")) {
            return true;
        }
        if (t == "#FALSE#" || equalIgnoringCase(t, "False")) {
            return false;
        }
        return parseNumber(t) != 0.0;
    }
    default:
        return toDouble() != 0.0;
    }
}

} // namespace rotavist
