/*
 * Reads and writes the five placement members through one enum. Geometry goes through
 * geometryMember, which picks the float to use, while Visible is a bool and is handled before that
 * call. Writes take their conversion and range rules from toTwips and report whether the stored
 * value changed.
 */
#include "rotavist/platform/framework/placement.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/platform/framework/property_values.h"
#include "rotavist/platform/framework/scene_object.h"

namespace rotavist::platform {

namespace {

// Works for const and mutable placements alike.
template <typename P> auto geometryMember(P& p, Placement::Member member) -> decltype(&p.left) {
    // Visible has no float, so it yields nullptr. Callers dereference the result unchecked and
    // must deal with Visible first.
    switch (member) {
    case Placement::Member::Left:
        return &p.left;
    case Placement::Member::Top:
        return &p.top;
    case Placement::Member::Width:
        return &p.width;
    case Placement::Member::Height:
        return &p.height;
    case Placement::Member::Visible:
        break;
    }
    return nullptr;
}

} // namespace

bool Placement::isMember(std::string_view name) {
    for (std::string_view member : kMemberNames)
        if (ascii::equalIgnoringCase(member, name))
            return true;
    return false;
}

Value Placement::get(Member member) const {
    if (member == Member::Visible)
        return Value::boolean(visible);
    return Value(static_cast<double>(*geometryMember(*this, member)));
}

bool Placement::put(Member member, const Value& value) {
    if (member == Member::Visible)
        return assignChanged(visible, value.toBool());
    // Only Width and Height count as sizes: -15 is accepted for Left but throws for Width, before
    // anything is stored.
    return assignChanged(*geometryMember(*this, member),
                         toTwips(value, member == Member::Width || member == Member::Height));
}

void Placement::describeInto(nlohmann::json& object) const {
    object["left"] = jsonSingle(left);
    object["top"] = jsonSingle(top);
    object["width"] = jsonSingle(width);
    object["height"] = jsonSingle(height);
    object["visible"] = visible;
}

} // namespace rotavist::platform
