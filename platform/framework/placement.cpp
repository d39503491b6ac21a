/*
 * Holds the position, size and visibility of a scene object and gives access to them by
 * lower-cased name. get and put handle "visible" themselves and leave the four floats to
 * geometryMember, whose null pointer becomes nullopt, so a caller can go on to look for the name
 * among its own members. put also reports whether the stored value changed, which callers use to
 * decide whether to notify the host.
 */
#include "framework/placement.h"

#include "framework/property_values.h"
#include "framework/scene_object.h"

namespace rotavist::platform {

namespace {

// Works for const and mutable placements alike.
template <typename P> auto geometryMember(P& p, std::string_view lowerName) -> decltype(&p.left) {
    if (lowerName == "left")
        return &p.left;
    if (lowerName == "top")
        return &p.top;
    if (lowerName == "width")
        return &p.width;
    if (lowerName == "height")
        return &p.height;
    return nullptr;
}

} // namespace

bool Placement::isMember(std::string_view lowerName) {
    return lowerName == "left" || lowerName == "top" || lowerName == "width" ||
           lowerName == "height" || lowerName == "visible";
}

std::optional<Value> Placement::get(std::string_view lowerName) const {
    if (lowerName == "visible")
        return Value::boolean(visible);
    if (const float* member = geometryMember(*this, lowerName))
        return Value(static_cast<double>(*member));
    return std::nullopt;
}

std::optional<bool> Placement::put(std::string_view lowerName, const Value& value) {
    if (lowerName == "visible") {
        const bool next = value.toBool();
        const bool differs = next != visible;
        visible = next;
        return differs;
    }
    float* member = geometryMember(*this, lowerName);
    if (!member)
        return std::nullopt;
    // Converted before the member is touched, so a throw leaves the old value in place. The flag
    // is true for width and height, which refuse negatives; left and top may lie below zero.
    const float next = toTwips(value, lowerName == "width" || lowerName == "height");
    const bool differs = next != *member;
    *member = next;
    return differs;
}

void Placement::describeInto(nlohmann::json& object) const {
    object["left"] = jsonSingle(left);
    object["top"] = jsonSingle(top);
    object["width"] = jsonSingle(width);
    object["height"] = jsonSingle(height);
    object["visible"] = visible;
}

} // namespace rotavist::platform
