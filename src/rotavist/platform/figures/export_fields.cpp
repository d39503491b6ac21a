/*
 * Writes the figures of a shift as text for export. An absent value becomes an empty text, and the
 * caller chooses the decimal point of numbers. validUtf8 stands apart from these and repairs the
 * bytes of any text.
 */
#include "rotavist/platform/figures/export_fields.h"

#include "rotavist/core/control/shift_record.h"

#include <cmath>
#include <cstdio>

namespace rotavist::platform {

std::string dayText(const std::optional<double>& serial) {
    if (!serial)
        return {};
    const DateParts parts = Value::splitDate(*serial);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
    return text;
}

std::string timeText(const std::optional<double>& serial) {
    return serial ? Value::date(*serial).format(record::kDurationFormat) : std::string();
}

double roundedShare(double percent) {
    // Halves go away from zero: 12.25 becomes 122.5, then 123, then 12.3.
    return std::round(percent * 10) / 10;
}

std::string shareText(const std::optional<double>& percent, char decimalPoint) {
    if (!percent)
        return {};
    char text[32];
    // Rounded beforehand, so that the format's own treatment of halves does not decide the last
    // digit.
    std::snprintf(text, sizeof text, "%.1f", roundedShare(*percent));
    std::string result = text;
    for (char& c : result)
        if (c == '.')
            c = decimalPoint;
    return result;
}

std::string summaryText(const ShiftFigures& figures, char decimalPoint) {
    if (!figures.summaryShown)
        return {};
    // A number takes the output's decimal point; a text stays as the display shows it.
    if (figures.summary.isNumeric())
        return figures.summary.toText(decimalPoint);
    return figures.summaryText;
}

// Copies well-formed sequences unchanged and puts U+FFFD in place of each byte that starts none.
// After a bad byte it moves on by one only, so C3 followed by "A" keeps the "A".
std::string validUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = bytes[i];
        std::size_t length = 0;
        // The smallest code that needs this length; a longer spelling than necessary is refused,
        // as C0 80, which gives 0, below 0x80.
        std::uint32_t lowest = 0;
        if (c < 0x80)
            length = 1;
        else if ((c & 0xE0) == 0xC0)
            length = 2, lowest = 0x80;
        else if ((c & 0xF0) == 0xE0)
            length = 3, lowest = 0x800;
        else if ((c & 0xF8) == 0xF0)
            length = 4, lowest = 0x10000;
        // A stray continuation byte matches no pattern and keeps length 0. A sequence cut off by
        // the end of the text fails here, before its missing bytes are read.
        bool good = length > 0 && i + length <= n;
        // The shift leaves the payload bits of the first byte, 0x1F for length 2. C3 A9 gives 3,
        // then 3 * 64 + 0x29 = 0xE9.
        std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; good && k < length; ++k) {
            good = (bytes[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Surrogates and codes above 0x10FFFF are not valid in UTF-8 even when the bytes are well
        // formed.
        good = good && code >= lowest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (good) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

} // namespace rotavist::platform
