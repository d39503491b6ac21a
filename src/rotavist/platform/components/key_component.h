// The maker's key ("TalvorKey.Key"), the control's shift keys: colours, caption, picture, a
// pressed state the control sets, and a Click when the operator presses it.
#pragma once

#include "rotavist/core/outside/key_members.h"
#include "rotavist/platform/components/component_object.h"
#include "rotavist/platform/components/font_member.h"

#include <array>
#include <cstdint>
#include <string>

namespace rotavist::platform {

class KeyComponent : public ComponentObject {
public:
    static constexpr DispId kBackColor = members::key::kBackColor;
    static constexpr DispId kBackColorTasteUnten = members::key::kBackColorTasteUnten;
    static constexpr DispId kShadowColorTopLeft = members::key::kShadowColorTopLeft;
    static constexpr DispId kShadowColorBottomRight = members::key::kShadowColorBottomRight;
    static constexpr DispId kCaption = members::key::kCaption;
    static constexpr DispId kPicture = members::key::kPicture;
    static constexpr DispId kRefresh = members::key::kRefresh;
    static constexpr DispId kPressed = members::key::kPressed;
    static constexpr DispId kSelectable = members::key::kSelectable;

    explicit KeyComponent(ComponentEvents events);

    std::string typeName() const override { return "Key"; }
    // Members by name without regard to case: the colours "backcolor", "backcolortasteunten",
    // "shadowcolortopleft", "shadowcolorbottomright", "forecolor", "maskcolor" (0xBBGGRR, 380
    // outside 0..0xFFFFFF); "textalignment", "picalignment" (0..8, else 380); the Booleans
    // "enabled", "mouseupdownenabled", "Pressed" (its persisted name is "unten"),
    // "Selectable", "Refresh"; "key" (16-bit integer); "caption" (text); "picture" (a picture
    // object or nothing, else 13); "Font" and "FontName", "FontSize", "FontBold",
    // "FontCharset". The method "Press". Conversion failures (13, 6) pass through, 438 for
    // any other member; a refused write changes nothing and is not counted.
    Value getByName(std::string_view name, const std::vector<Value>& index = {}) override;
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& index = {}) override;
    Value callByName(std::string_view name, std::vector<Value>& args) override;

    // The operator pressed the key: raises Click (no arguments; the scene adds the array
    // index), unless the key is disabled.
    void press();

    bool pressed() const;
    bool selectable() const;
    std::string caption() const;
    const Value& picture() const { return m_picture; }
    std::int32_t colour(std::string_view member) const; // one of the colour names above
    const FontAttributes& font() const { return m_font.attributes(); }

    // type, pressed, selectable, caption, picture (its file or null), the colours,
    // alignments, enabled, mouseupdownenabled, key, fontName, fontSize, fontBold, fontCharset
    nlohmann::json describe() const override;

    // One persisted member of the key; the table in the source lists them.
    enum class Kind { Colour, Alignment, Boolean, Int16, Text };
    struct Member {
        std::string_view name;
        Kind kind;
    };
    static constexpr std::size_t kMemberCount = 15;

private:
    std::size_t slotOf(std::string_view lowerName) const; // kMemberCount when none

    std::array<Value, kMemberCount> m_values;
    Value m_picture;
    FontMember m_font;
};

// The file a picture object was loaded from, or null for no picture: for the scriptable view.
nlohmann::json describePicture(const Value& picture);

} // namespace rotavist::platform
