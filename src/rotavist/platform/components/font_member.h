// The caption font of a component: the "Font" object and the design shortcuts "FontName",
// "FontSize", "FontBold", "FontCharset", with every write counted on the component.
#pragma once

#include "rotavist/platform/framework/scene_font.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace rotavist::platform {

class FontMember {
public:
    // Told of every accepted write: "Font" for an assigned font, "FontName" and so on for a
    // write through the font object or a shortcut, and whether it changed the font.
    using Notice = std::function<void(std::string_view member, bool changed)>;

    FontMember(Notice notice, FontAttributes initial);
    ~FontMember();
    FontMember(const FontMember&) = delete;
    FontMember& operator=(const FontMember&) = delete;

    SceneFont& font() { return *m_font; }
    const SceneFont& font() const { return *m_font; }
    const FontAttributes& attributes() const { return m_font->attributes(); }

    // The member's value; nullopt when the name (lower-cased) is none of the font's.
    std::optional<Value> get(std::string_view lowerName) const;
    // Writes the member and returns true; false when the name is none of the font's. "Font"
    // takes a font object and copies its Name, Size, Bold and Charset. Throws the font's
    // failures (13, 6, 380), 424 for a "Font" that is no object, leaving the font as it was.
    bool put(std::string_view lowerName, const Value& value);

    // Adds "fontName", "fontSize", "fontBold", "fontCharset".
    void describeInto(nlohmann::json& object) const;

private:
    std::shared_ptr<SceneFont> m_font;
    Notice m_notice;
};

} // namespace rotavist::platform
