// A label of the control: a text in a font and colour at a place, left, right or centred, on a
// transparent or opaque background. The control reaches it by member name or id; the host paints
// it from the accessors.
#pragma once

#include "rotavist/platform/framework/placement.h"
#include "rotavist/platform/framework/scene_font.h"
#include "rotavist/platform/framework/scene_object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rotavist::platform {

class SceneLabel : public SceneObject {
public:
    static constexpr std::int16_t kLeft = 0, kRight = 1, kCentre = 2;
    static constexpr std::int16_t kTransparent = 0, kOpaque = 1;

    SceneLabel();
    ~SceneLabel() override;
    SceneLabel(const SceneLabel&) = delete;
    SceneLabel& operator=(const SceneLabel&) = delete;

    std::string typeName() const override { return "Label"; }

    // Members, by name without regard to case: "Caption" (text), "Visible" (Boolean), "Left",
    // "Top", "Width", "Height" (twips, Double; a negative width or height is 380), "ForeColor",
    // "BackColor" (Long 0xBBGGRR; 380 outside 0..0xFFFFFF), "BackStyle" (0 transparent,
    // 1 opaque), "Alignment" (0 left, 1 right, 2 centre; else 380), "Font" (the font object;
    // writing an object copies its name, size, bold and charset), and the shortcuts
    // "FontName", "FontSize", "FontBold", "FontCharset". By id: the id idOfName gives each of
    // these, and the standard ids of caption (-518), fore colour (-513), back colour (-501),
    // back style (-502) and font (-512). Conversion failures (13, 6) pass through, 438 for any
    // other member; a refused write changes nothing and is not counted.
    std::optional<DispId> idOfName(std::string_view name) const override;
    Value get(DispId id, const std::vector<Value>& index = {}) override;
    void put(DispId id, const Value& value, const std::vector<Value>& index = {}) override;
    Value getByName(std::string_view name, const std::vector<Value>& index = {}) override;
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& index = {}) override;

    const Placement& placement() const { return m_placement; }
    const std::string& caption() const { return m_caption; }
    std::int32_t foreColor() const { return m_foreColor; }
    std::int32_t backColor() const { return m_backColor; }
    std::int16_t backStyle() const { return m_backStyle; }
    std::int16_t alignment() const { return m_alignment; }
    const SceneFont& font() const { return *m_font; }

    // left, top, width, height, visible, caption, foreColor, fontName, fontSize, fontBold,
    // fontCharset, alignment
    nlohmann::json describe() const override;

private:
    Value getMember(MemberIndex member) const;
    void putMember(MemberIndex member, const Value& value);
    void copyFont(const Value& value);
    void attachFont();

    Placement m_placement;
    std::string m_caption;
    std::int32_t m_foreColor = 0x000000;
    std::int32_t m_backColor = 0xC0C0C0;
    std::int16_t m_backStyle = kOpaque;
    std::int16_t m_alignment = kLeft;
    std::shared_ptr<SceneFont> m_font;
};

} // namespace rotavist::platform
