// A value's usual text form: numbers in the host's 15 significant digits, dates in the
// general date format.
#include "rotavist/core/base/value.h"

#include "rotavist/core/base/failure.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace rotavist {

namespace {

constexpr int kSignificantDigits = 15;

// The digits of a number written in scientific form ("d.ddde+XX") at first..end, moved
// together in place, and its decimal exponent.
std::string_view scientificDigits(char* first, char* end, int& exponent) {
    const std::string_view s(first, static_cast<std::size_t>(end - first));
    const std::size_t e = s.find('e');
    std::from_chars(s.data() + e + 2, s.data() + s.size(), exponent);
    if (s[e + 1] == '-') {
        exponent = -exponent;
    }
    if (e == 1) {
        return s.substr(0, 1);
    }
    // The first digit moves onto the point.
    first[1] = first[0];
    return s.substr(1, e - 1);
}

// The first `precision` + 1 significant digits of |v| (v finite, not 0), written into buffer,
// and the decimal exponent of the first one.
std::string_view significantDigits(double v, int precision, int& exponent, std::span<char> buffer) {
    char* const end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(v),
                                    std::chars_format::scientific, precision)
                          .ptr;
    return scientificDigits(buffer.data(), end, exponent);
}

// The 15 significant digits of |v| (v finite, not 0), ties away from zero, without trailing
// zeros, and the decimal exponent of the first one.
std::string fifteenDigits(double v, int& exponent) {
    char buffer[800];
    // A normal number whose shortest form has at most 15 digits is that form: it lies within
    // half a unit in the last of its 53 bits, far closer than half a unit in the 15th digit.
    if (std::fabs(v) >= std::numeric_limits<double>::min()) {
        char* const end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v),
                                        std::chars_format::scientific)
                              .ptr;
        const std::string_view shortest = scientificDigits(buffer, end, exponent);
        if (shortest.size() <= static_cast<std::size_t>(kSignificantDigits)) {
            return std::string(shortest);
        }
    }
    // Two digits more tell the rounding of the 15th unless they read 50: that may be a tie, a
    // rounded 4999... or a rounded 5000...1, and only the exact expansion (at most 767 digits)
    // tells a true tie, which goes away from zero.
    std::string_view expansion = significantDigits(v, kSignificantDigits + 1, exponent, buffer);
    if (expansion[kSignificantDigits] == '5' && expansion[kSignificantDigits + 1] == '0') {
        expansion = significantDigits(v, 770, exponent, buffer);
    }
    const bool up = expansion[kSignificantDigits] >= '5';
    std::string digits(expansion.substr(0, kSignificantDigits));
    if (up) {
        int i = kSignificantDigits - 1;
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) {
            digits[static_cast<std::size_t>(i)] = '0';
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

// The host's number text: 15 significant digits, ties away from zero, plain notation while the
// digits fit 15 places either side of the point, else the exponent form.
std::string numberText(double v, char decimalPoint) {
    if (!std::isfinite(v)) {
        throw standardFailure(err::kOverflow);
    }
    if (v == 0.0) {
        return "0"; // negative zero too (unverified)
    }
    // Whole numbers of up to 15 digits are exact and always plain: the common case of counts
    // and speed classes needs no digit rounding.
    if (std::abs(v) < 1e15 && v == std::trunc(v)) {
        return std::to_string(static_cast<long long>(v));
    }
    int exponent = 0;
    const std::string digits = fifteenDigits(v, exponent);
    const int count = static_cast<int>(digits.size());

    std::string out = v < 0 ? "-" : "";
    // Unverified: 1/30 (15 digits from the second place on) takes the exponent form.
    const bool plain =
        exponent < kSignificantDigits && (exponent >= 0 || count - 1 - exponent <= 15);
    if (!plain) {
        out += digits[0];
        if (count > 1) {
            out += decimalPoint;
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const std::string shown = std::to_string(std::abs(exponent));
        out.append(shown.size() < 2 ? 1 : 0, '0');
        out += shown;
        return out;
    }
    if (exponent < 0) {
        out += '0';
        out += decimalPoint;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const auto wholeDigits = static_cast<std::size_t>(exponent + 1);
    if (digits.size() <= wholeDigits) {
        out += digits;
        out.append(wholeDigits - digits.size(), '0');
        return out;
    }
    out.append(digits, 0, wholeDigits);
    out += decimalPoint;
    out.append(digits, wholeDigits);
    return out;
}

} // namespace

std::string Value::toText(char decimalPoint) const {
    switch (kind()) {
    case Kind::Empty:
        return {};
    case Kind::Boolean:
        return std::get<Boolean>(m_data).value ? "True" : "False";
    case Kind::Int16:
        return std::to_string(std::get<std::int16_t>(m_data));
    case Kind::Int32:
        return std::to_string(std::get<std::int32_t>(m_data));
    case Kind::Double:
        return numberText(std::get<double>(m_data), decimalPoint);
    case Kind::Date:
        return format("General Date");
    case Kind::Text:
        return std::get<std::string>(m_data);
    case Kind::Array:
    case Kind::Object:
        break;
    }
    throw standardFailure(err::kTypeMismatch);
}

} // namespace rotavist
