/*
 * Converts incoming values to the types the visual objects store and rejects those out of range
 * with one common failure. Each converter runs the value's own conversion first, so a wrong type
 * is reported before a wrong range.
 */
#include "rotavist/platform/framework/property_values.h"

#include "rotavist/core/base/failure.h"

namespace rotavist::platform {

void throwInvalidPropertyValue() {
    throw standardFailure(err::kInvalidPropertyValue);
}

std::int32_t toColour(const Value& value) {
    const std::int32_t colour = value.toInt32();
    // Both ends are allowed: 0xFFFFFF (16777215) passes, 0x1000000 fails, and so does any negative
    // number.
    if (colour < 0 || colour > 0xFFFFFF)
        throwInvalidPropertyValue();
    return colour;
}

std::int16_t toChoice(const Value& value, std::int16_t first, std::int16_t last) {
    const std::int16_t choice = value.toInt16();
    if (choice < first || choice > last)
        throwInvalidPropertyValue();
    return choice;
}

float toTwips(const Value& value, bool isSize) {
    const float twips = value.toSingle();
    // A size of zero is allowed, and a position may be negative.
    if (isSize && twips < 0)
        throwInvalidPropertyValue();
    return twips;
}

const char* standardMemberName(DispId id) {
    switch (id) {
    case -501:
        return "BackColor";
    case -502:
        return "BackStyle";
    case -503:
        return "BorderColor";
    case -510:
        return "FillColor";
    case -511:
        return "FillStyle";
    case -512:
        return "Font";
    case -513:
        return "ForeColor";
    case -518:
        return "Caption";
    default:
        return nullptr;
    }
}

} // namespace rotavist::platform
