// The placement members every child object of the control has through the host: "Left",
// "Top", "Width", "Height" (twips, 32-bit floats) and "Visible". Labels, bars and the host of a
// component keep theirs in one of these.
#pragma once

#include "rotavist/core/base/value.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <string_view>

namespace rotavist::platform {

class Placement {
public:
    // In the order of kMemberNames, the most written first; objects that begin their member
    // tables with these names share the positions.
    enum class Member : std::size_t { Visible, Width, Left, Top, Height };
    static constexpr std::size_t kMemberCount = 5;
    static constexpr std::array<std::string_view, kMemberCount> kMemberNames = {
        "Visible", "Width", "Left", "Top", "Height"};

    float left = 0, top = 0, width = 0, height = 0;
    bool visible = true;

    // True when name (without regard to case) is one of the five members.
    static bool isMember(std::string_view name);
    // The member's value: Double for geometry, Boolean for "Visible".
    Value get(Member member) const;
    // Sets the member; returns whether the value changed. Throws 13/6 from the conversion and
    // 380 for a negative width or height, leaving the member as it was.
    bool put(Member member, const Value& value);

    // Adds "left", "top", "width", "height" and "visible" to an object.
    void describeInto(nlohmann::json& object) const;
};

} // namespace rotavist::platform
