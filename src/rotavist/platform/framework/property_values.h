// The host's rules for the values its visual objects accept: colours, choices from a small
// set, sizes. Shared by the scene's objects and the components drawn by the host.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/core/outside/automation_object.h"

#include <cstdint>
#include <utility>

namespace rotavist::platform {

// Failure 380 with the host's own text, "Invalid property value"; the member is named by
// whoever applies values in bulk (the scene's design settings).
[[noreturn]] void throwInvalidPropertyValue();

// A colour 0x00BBGGRR. Throws 13/6 from the conversion, 380 outside 0..0xFFFFFF.
std::int32_t toColour(const Value& value);
// One of the values first..last. Throws 13/6 from the conversion, 380 outside the range.
std::int16_t toChoice(const Value& value, std::int16_t first, std::int16_t last);
// A position or size in twips; a size (width, height) must not be negative. Throws 13/6
// from the conversion, 380 for a negative size.
float toTwips(const Value& value, bool isSize);

// Stores next in target and says whether that changed it. next is computed before the call,
// so a conversion that throws leaves target as it was.
template <class T, class U> bool assignChanged(T& target, U&& next) {
    T value(std::forward<U>(next));
    const bool differs = !(value == target);
    target = std::move(value);
    return differs;
}

// Maps a standard dispatch id of a visual object's member to the member's name; nullptr for
// an id it does not know.
const char* standardMemberName(DispId id);

} // namespace rotavist::platform
