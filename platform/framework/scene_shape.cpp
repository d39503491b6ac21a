/*
 * A drawn shape of the scene whose members are read and written by name or by dispatch id, ids
 * being turned into names first. Reads and writes share two lookups, colourMember and
 * choiceMember, which return pointers into the object, so a member added there is at once readable
 * and writable. A write is converted, compared, stored and then passed to wrote, which counts it
 * and notifies the host if the value differed.
 */
#include "framework/scene_shape.h"

#include "framework/property_values.h"

namespace rotavist::platform {

std::int32_t* SceneShape::colourMember(std::string_view key) {
    if (key == "bordercolor")
        return &m_borderColor;
    if (key == "fillcolor")
        return &m_fillColor;
    if (key == "backcolor")
        return &m_backColor;
    return nullptr;
}

// Pairs a member with the lowest and highest value that putByName hands to toChoice. A border
// width starts at 1, the other choices at 0.
SceneShape::Choice SceneShape::choiceMember(std::string_view key) {
    if (key == "fillstyle")
        return {&m_fillStyle, 0, 7};
    if (key == "backstyle")
        return {&m_backStyle, 0, 1};
    if (key == "shape")
        return {&m_shape, 0, 5};
    if (key == "borderstyle")
        return {&m_borderStyle, 0, 6};
    if (key == "borderwidth")
        return {&m_borderWidth, 1, 8192};
    // The null member pointer marks an unknown name, so callers test it before using the bounds.
    return {};
}

Value SceneShape::get(DispId id, const std::vector<Value>& index) {
    const char* name = standardMemberName(id);
    if (!name)
        throwMemberMissing("dispatch id " + std::to_string(id));
    return getByName(name, index);
}

void SceneShape::put(DispId id, const Value& value, const std::vector<Value>& index) {
    const char* name = standardMemberName(id);
    if (!name)
        throwMemberMissing("dispatch id " + std::to_string(id));
    putByName(name, value, index);
}

Value SceneShape::getByName(std::string_view name, const std::vector<Value>&) {
    const std::string key = lowerAscii(name);
    if (auto value = m_placement.get(key))
        return *value;
    if (const std::int32_t* colour = colourMember(key))
        return Value(*colour);
    if (const Choice choice = choiceMember(key); choice.member)
        return Value(*choice.member);
    throwMemberMissing(name);
}

void SceneShape::putByName(std::string_view name, const Value& value, const std::vector<Value>&) {
    const std::string key = lowerAscii(name);
    bool differs = false;
    // A present result means the name was a placement member, even when it holds false for an
    // unchanged value; only nullopt moves on to the colours and choices.
    if (auto placed = m_placement.put(key, value)) {
        differs = *placed;
    } else if (std::int32_t* colour = colourMember(key)) {
        const std::int32_t next = toColour(value);
        differs = next != *colour;
        *colour = next;
    } else if (const Choice choice = choiceMember(key); choice.member) {
        // The conversion comes before the store, so if it throws, the member keeps its value and
        // no write is counted.
        const std::int16_t next = toChoice(value, choice.first, choice.last);
        differs = next != *choice.member;
        *choice.member = next;
    } else {
        throwMemberMissing(name);
    }
    wrote(key, differs);
}

nlohmann::json SceneShape::describe() const {
    nlohmann::json out = nlohmann::json::object();
    m_placement.describeInto(out);
    out["fillColor"] = m_fillColor;
    out["borderColor"] = m_borderColor;
    return out;
}

} // namespace rotavist::platform
