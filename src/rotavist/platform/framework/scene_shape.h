// A shape of the control (the bars of the display rows): a rectangle or other outline with a
// border and fill colour at a place. The control reaches it by member name or id; the host paints
// it from the accessors.
#pragma once

#include "rotavist/platform/framework/placement.h"
#include "rotavist/platform/framework/scene_object.h"

#include <cstdint>
#include <string>

namespace rotavist::platform {

class SceneShape : public SceneObject {
public:
    static constexpr std::int16_t kRectangle = 0;
    static constexpr std::int16_t kSolidFill = 0, kTransparentFill = 1;

    SceneShape();

    std::string typeName() const override { return "Shape"; }

    // Members, by name without regard to case: "Left", "Top", "Width", "Height" (twips, Double;
    // a negative width or height is 380), "Visible" (Boolean), "BorderColor", "FillColor",
    // "BackColor" (Long 0xBBGGRR; 380 outside 0..0xFFFFFF), "FillStyle" (0 solid .. 7),
    // "BackStyle" (0 transparent, 1 opaque), "Shape" (0 rectangle .. 5), "BorderStyle"
    // (0 .. 6), "BorderWidth" (1 .. 8192). By id: the id idOfName gives each of these, and the
    // standard ids of back colour (-501), back style (-502), border colour (-503), fill colour
    // (-510) and fill style (-511). Conversion failures (13, 6) pass through, 438 for any other
    // member; a refused write changes nothing and is not counted.
    std::optional<DispId> idOfName(std::string_view name) const override;
    Value get(DispId id, const std::vector<Value>& index = {}) override;
    void put(DispId id, const Value& value, const std::vector<Value>& index = {}) override;
    Value getByName(std::string_view name, const std::vector<Value>& index = {}) override;
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& index = {}) override;

    const Placement& placement() const { return m_placement; }
    std::int32_t borderColor() const { return m_borderColor; }
    std::int32_t fillColor() const { return m_fillColor; }
    std::int32_t backColor() const { return m_backColor; }
    std::int16_t fillStyle() const { return m_fillStyle; }
    std::int16_t backStyle() const { return m_backStyle; }
    std::int16_t shape() const { return m_shape; }
    std::int16_t borderStyle() const { return m_borderStyle; }
    std::int16_t borderWidth() const { return m_borderWidth; }

    // left, top, width, height, visible, fillColor, borderColor
    nlohmann::json describe() const override;

private:
    // A member that takes one of the values first..last.
    struct Choice {
        std::int16_t* member = nullptr; // nullptr: no such member
        std::int16_t first = 0, last = 0;
    };
    Choice choiceMember(MemberIndex member);
    std::int32_t* colourMember(MemberIndex member);
    Value getMember(MemberIndex member);
    void putMember(MemberIndex member, const Value& value);

    Placement m_placement;
    std::int32_t m_borderColor = 0x000000;
    std::int32_t m_fillColor = 0x000000;
    std::int32_t m_backColor = 0xFFFFFF;
    std::int16_t m_fillStyle = kTransparentFill;
    std::int16_t m_backStyle = 0;
    std::int16_t m_shape = kRectangle;
    std::int16_t m_borderStyle = 1;
    std::int16_t m_borderWidth = 1;
};

} // namespace rotavist::platform
