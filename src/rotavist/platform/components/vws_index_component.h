// The VisiWin language-index label ("VWSLanguageLib.VWSIndex"), the control's title: shows
// the text of its text key in the current language and carries that language's font, which
// the control copies to its own labels.
#pragma once

#include "rotavist/core/outside/language_members.h"
#include "rotavist/platform/components/component_object.h"
#include "rotavist/platform/components/font_member.h"
#include "rotavist/platform/components/language_service.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rotavist::platform {

class VWSIndexComponent : public ComponentObject {
public:
    static constexpr DispId kBackColor = members::language_index::kBackColor;
    static constexpr DispId kFont = members::language_index::kFont;
    // 0 left, 1 right, 2 centre, as a label; 3..5 the same for right-to-left text
    static constexpr std::int16_t kLastAlignment = 5;

    VWSIndexComponent(std::shared_ptr<LanguageService> languages, ComponentEvents events);
    ~VWSIndexComponent() override;
    VWSIndexComponent(const VWSIndexComponent&) = delete;
    VWSIndexComponent& operator=(const VWSIndexComponent&) = delete;

    std::string typeName() const override { return "VWSIndex"; }
    // Members by name without regard to case: "TextKey" (text; "@" + key shows the key's text,
    // any other text shows itself), "Caption" (read only, 383 when written), "Font" (id -512)
    // and "FontName", "FontSize", "FontBold", "FontCharset", "FontClass" (text; a class such
    // as "LSU12" sets the language's font at 12 points), "Alignment"
    // (0..5, else 380), "BackColor" (id 17; 0xBBGGRR, 380 outside 0..0xFFFFFF). Conversion
    // failures (13, 6) pass through, 438 for any other member.
    Value getByName(std::string_view name, const std::vector<Value>& index = {}) override;
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& index = {}) override;

    const std::string& caption() const { return m_caption; }
    const FontAttributes& font() const { return m_font.attributes(); }

    // type, textKey, caption, fontName, fontSize, fontBold, fontCharset, fontClass,
    // alignment, backColor, and captionProblem when the text key was not found
    nlohmann::json describe() const override;

private:
    // The current language's font name and character set; size and weight stay.
    void takeLanguageFont();
    // The language's font and the text looked up again, on every change of language.
    void followLanguage();
    void applyFontClass();
    void lookUpCaption();

    std::shared_ptr<LanguageService> m_languages;
    int m_listener = 0;
    std::string m_textKey;
    std::string m_caption;
    std::string m_captionProblem;
    FontMember m_font;
    std::string m_fontClass;
    std::int16_t m_alignment = 0;
    std::int32_t m_backColor = 0xFFFFFF;
};

} // namespace rotavist::platform
