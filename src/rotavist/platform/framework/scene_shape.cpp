/*
 * Serves a shape's members from one name table, whose positions fall into three groups: placement,
 * colours and small integers with a permitted range. colourMember and choiceMember return pointers
 * into the object, so getMember and putMember need no case per member. A write is converted,
 * stored through the pointer and then passed to wrote, which counts it and notifies if the value
 * differs.
 */
#include "rotavist/platform/framework/scene_shape.h"

#include "rotavist/platform/framework/property_values.h"

#include <array>
#include <string_view>

namespace rotavist::platform {

namespace {

// Placement members first, at the positions Placement gives them.
enum ShapeMember : MemberIndex {
    kBorderColor = Placement::kMemberCount,
    kFillColor,
    kBackColor,
    kFillStyle,
    kBackStyle,
    kShape,
    kBorderStyle,
    kBorderWidth,
    kShapeMemberCount
};

// The order must match the enumerators, because the position of a name found here selects the
// field. A swapped pair would silently read and write the wrong member.
constexpr std::array<std::string_view, kShapeMemberCount> kShapeMembers = {
    "Visible",   "Width",     "Left",      "Top",   "Height",      "BorderColor", "FillColor",
    "BackColor", "FillStyle", "BackStyle", "Shape", "BorderStyle", "BorderWidth"};

} // namespace

SceneShape::SceneShape() : SceneObject(kShapeMembers) {}

// Null means the position is not a colour, which the callers use to move on to the next group.
std::int32_t* SceneShape::colourMember(MemberIndex member) {
    switch (member) {
    case kBorderColor:
        return &m_borderColor;
    case kFillColor:
        return &m_fillColor;
    case kBackColor:
        return &m_backColor;
    default:
        return nullptr;
    }
}

// Each row couples a field with its inclusive range, so BorderWidth accepts 1 and 8192 but not 0.
// An empty Choice marks a position of another group.
SceneShape::Choice SceneShape::choiceMember(MemberIndex member) {
    switch (member) {
    case kFillStyle:
        return {&m_fillStyle, 0, 7};
    case kBackStyle:
        return {&m_backStyle, 0, 1};
    case kShape:
        return {&m_shape, 0, 5};
    case kBorderStyle:
        return {&m_borderStyle, 0, 6};
    case kBorderWidth:
        return {&m_borderWidth, 1, 8192};
    default:
        return {};
    }
}

std::optional<DispId> SceneShape::idOfName(std::string_view name) const {
    return memberId(name);
}

Value SceneShape::get(DispId id, const std::vector<Value>&) {
    return getMember(memberById(id));
}

void SceneShape::put(DispId id, const Value& value, const std::vector<Value>&) {
    putMember(memberById(id), value);
}

Value SceneShape::getByName(std::string_view name, const std::vector<Value>&) {
    return getMember(memberNamed(name));
}

void SceneShape::putByName(std::string_view name, const Value& value, const std::vector<Value>&) {
    putMember(memberNamed(name), value);
}

Value SceneShape::getMember(MemberIndex member) {
    if (member < Placement::kMemberCount)
        return m_placement.get(static_cast<Placement::Member>(member));
    if (const std::int32_t* colour = colourMember(member))
        return Value(*colour);
    // The pointer needs no test, as the position comes from the table and is neither placement nor
    // colour. A new table member therefore needs a row in choiceMember or colourMember, or this
    // dereferences null.
    return Value(*choiceMember(member).member);
}

void SceneShape::putMember(MemberIndex member, const Value& value) {
    bool differs = false;
    if (member < Placement::kMemberCount)
        differs = m_placement.put(static_cast<Placement::Member>(member), value);
    else if (std::int32_t* colour = colourMember(member))
        differs = assignChanged(*colour, toColour(value));
    else if (const Choice choice = choiceMember(member); choice.member)
        differs = assignChanged(*choice.member, toChoice(value, choice.first, choice.last));
    // Reached only when no conversion threw. Setting BorderWidth from 1 to 3 counts and notifies;
    // setting 3 again counts but does not notify.
    wrote(member, differs);
}

nlohmann::json SceneShape::describe() const {
    nlohmann::json out = nlohmann::json::object();
    m_placement.describeInto(out);
    out["fillColor"] = m_fillColor;
    out["borderColor"] = m_borderColor;
    return out;
}

} // namespace rotavist::platform
