// The placement members every child object of the control has through the host: "Left",
// "Top", "Width", "Height" (twips, 32-bit floats) and "Visible". Labels, bars and the host of a
// component keep theirs in one of these.
#pragma once

#include "common/value.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace rotavist::platform {

class Placement {
  public:
    float left = 0, top = 0, width = 0, height = 0;
    bool visible = true;

    // True when name (lower-cased) is one of the five members.
    static bool isMember(std::string_view lowerName);
    // The member's value (Double for geometry, Boolean for "Visible"); nullopt when name
    // (lower-cased) is no placement member.
    std::optional<Value> get(std::string_view lowerName) const;
    // Sets the member; returns whether the value changed, nullopt when name (lower-cased) is
    // no placement member. Throws 13/6 from the conversion and 380 for a negative width or
    // height, leaving the member as it was.
    std::optional<bool> put(std::string_view lowerName, const Value& value);

    // Adds "left", "top", "width", "height" and "visible" to an object.
    void describeInto(nlohmann::json& object) const;
};

} // namespace rotavist::platform
