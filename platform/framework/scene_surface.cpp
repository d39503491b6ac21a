/*
 * The background the scene is drawn on: its size, back colour and picture, reached by name.
 * putByName converts a value before storing it and passes the result to wrote, so a refused write
 * changes and counts nothing. The picture is a shared reference to another object and may be null.
 */
#include "framework/scene_surface.h"

#include "common/failure.h"
#include "framework/property_values.h"

namespace rotavist::platform {

nlohmann::json describePicture(const std::shared_ptr<AutomationObject>& picture) {
    if (!picture)
        return nullptr;
    // A picture that is itself a scene object shows its own state; another kind of object can give
    // no more than its type name.
    if (const auto* object = dynamic_cast<const SceneObject*>(picture.get()))
        return object->describe();
    return picture->typeName();
}

Value SceneSurface::getByName(std::string_view name, const std::vector<Value>&) {
    const std::string key = lowerAscii(name);
    if (key == "width")
        return Value(static_cast<double>(m_width));
    if (key == "height")
        return Value(static_cast<double>(m_height));
    if (key == "backcolor")
        return Value(m_backColor);
    if (key == "picture")
        return Value::object(m_picture);
    throwMemberMissing(name);
}

void SceneSurface::putByName(std::string_view name, const Value& value, const std::vector<Value>&) {
    const std::string key = lowerAscii(name);
    bool differs = false;
    if (key == "width" || key == "height") {
        float& member = key == "width" ? m_width : m_height;
        const float next = toTwips(value, true);
        differs = next != member;
        member = next;
    } else if (key == "backcolor") {
        const std::int32_t next = toColour(value);
        differs = next != m_backColor;
        m_backColor = next;
    } else if (key == "picture") {
        // Stays null for an empty value, which removes the picture; a number or a text is a type
        // mismatch.
        std::shared_ptr<AutomationObject> next;
        if (value.isObject())
            next = value.object();
        else if (!value.isEmpty())
            throw standardFailure(err::kTypeMismatch);
        // Compares references, not contents: assigning the same picture object again counts as a
        // write but does not notify.
        differs = next != m_picture;
        m_picture = std::move(next);
    } else {
        throwMemberMissing(name);
    }
    wrote(key, differs);
}

nlohmann::json SceneSurface::describe() const {
    // Each inner list is a pair that starts with a string, so the JSON library builds an object
    // and not an array.
    return {{"width", jsonSingle(m_width)},
            {"height", jsonSingle(m_height)},
            {"backColor", m_backColor},
            {"picture", describePicture(m_picture)}};
}

} // namespace rotavist::platform
