/*
 * Counts the writes of each member under its lower-cased name and supplies the name matching and
 * number formatting that scene objects share. Case folding touches ASCII letters alone and does
 * not depend on the locale.
 */
#include "framework/scene_object.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace rotavist::platform {

int SceneObject::writeCount(std::string_view member) const {
    const auto it = m_writes.find(lowerAscii(member));
    return it == m_writes.end() ? 0 : it->second;
}

void SceneObject::countWrite(std::string_view member) {
    ++m_writes[lowerAscii(member)];
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

nlohmann::json jsonNumber(double value) {
    // Below 9.0e15 a double holds every whole number exactly, so the cast loses nothing;
    // fractions, infinities and NaN stay doubles.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.0e15)
        return static_cast<std::int64_t>(value);
    return value;
}

nlohmann::json jsonSingle(float value) {
    // The shortest text that reads back as this float, read as a double: locale-free both ways.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // Remains the plainly widened float if the text cannot be written. jsonNumber then drops a
    // zero fraction, so 4920.0f ends as 4920.
    double shown = value;
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, shown);
    return jsonNumber(shown);
}

} // namespace rotavist::platform
