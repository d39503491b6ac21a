// The control's own surface in the host: its size, background colour and background picture.
// Child objects are painted over it.
#pragma once

#include "rotavist/platform/framework/scene_object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rotavist::platform {

class SceneSurface : public SceneObject {
public:
    SceneSurface();

    std::string typeName() const override { return "UserControl"; }

    // Members, by name without regard to case: "Width", "Height" (twips, Double; negative is
    // 380), "BackColor" (Long 0xBBGGRR; 380 outside 0..0xFFFFFF), "Picture" (an object; the
    // empty value or the reference to no object removes the picture; any other value is 13).
    // Conversion failures (13, 6) pass through, 438 for any other member; a refused write
    // changes nothing and is not counted.
    Value getByName(std::string_view name, const std::vector<Value>& index = {}) override;
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& index = {}) override;

    float width() const { return m_width; }
    float height() const { return m_height; }
    std::int32_t backColor() const { return m_backColor; }
    // The background picture, or null.
    const std::shared_ptr<AutomationObject>& picture() const { return m_picture; }

    // {"width", "height", "backColor", "picture"}: the picture as it describes itself (a
    // loaded picture file: its path), or null.
    nlohmann::json describe() const override;

private:
    float m_width = 0;
    float m_height = 0;
    std::int32_t m_backColor = 0xC0C0C0;
    std::shared_ptr<AutomationObject> m_picture;
};

// What the scriptable view shows for a picture member: the picture's own description (a
// picture file's path), its type name for any other object, null for none.
nlohmann::json describePicture(const std::shared_ptr<AutomationObject>& picture);

} // namespace rotavist::platform
