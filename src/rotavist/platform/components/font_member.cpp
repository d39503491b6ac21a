/*
 * Keeps one shared SceneFont and maps the lower-cased name "font" and four shortcuts onto it. A
 * shortcut write goes through the font object and comes back as a notice under the shortcut's
 * name, while assigning a whole font copies its values in and gives the notice here. The font
 * object itself is never replaced, so whoever holds it sees later changes.
 */
#include "rotavist/platform/components/font_member.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/framework/property_values.h"

namespace rotavist::platform {

namespace {
constexpr double kLargestFontSize = 2160; // points, as the host's font object accepts

bool isShortcut(std::string_view key) {
    return key == "fontname" || key == "fontsize" || key == "fontbold" || key == "fontcharset";
}
} // namespace

FontMember::FontMember(Notice notice, FontAttributes initial)
    : m_font(std::make_shared<SceneFont>(SceneFont::OwnerNotice{}, std::move(initial))),
      m_notice(std::move(notice)) {
    // Set after construction because the callback needs this; a write to the font's "Size" reaches
    // the component as "FontSize".
    m_font->setOwnerNotice([this](std::string_view member, bool changed) {
        if (m_notice)
            m_notice("Font" + std::string(member), changed);
    });
}

// Someone may still hold the font object after the component is gone.
FontMember::~FontMember() {
    m_font->setOwnerNotice({});
}

std::optional<Value> FontMember::get(std::string_view lowerName) const {
    if (lowerName == "font")
        return Value::object(m_font);
    // Cutting off the four letters of "font" leaves the font object's own member name: "fontsize"
    // becomes "size".
    if (isShortcut(lowerName))
        return m_font->getByName(lowerName.substr(4));
    return std::nullopt;
}

bool FontMember::put(std::string_view lowerName, const Value& value) {
    if (isShortcut(lowerName)) {
        m_font->putByName(lowerName.substr(4), value);
        return true;
    }
    if (lowerName != "font")
        return false;
    const auto source = value.object();
    if (!source)
        throw standardFailure(err::kObjectNotSet);
    // Read everything first, so a font that fails one member changes nothing.
    FontAttributes next;
    next.name = source->getByName("Name").toText();
    next.size = source->getByName("Size").toDouble();
    next.bold = source->getByName("Bold").toBool();
    next.charset = source->getByName("Charset").toInt16();
    // Written as a negation so that NaN is refused too; 0 fails and 2160 still passes.
    if (!(next.size > 0 && next.size <= kLargestFontSize))
        throwInvalidPropertyValue();
    // Compared before the move below, since afterwards the old attributes are gone.
    const bool changed = !(next == m_font->attributes());
    m_font->setDesign(std::move(next));
    if (m_notice)
        m_notice("Font", changed);
    return true;
}

void FontMember::describeInto(nlohmann::json& object) const {
    const FontAttributes& font = m_font->attributes();
    object["fontName"] = font.name;
    object["fontSize"] = jsonNumber(font.size);
    object["fontBold"] = font.bold;
    object["fontCharset"] = font.charset;
}

} // namespace rotavist::platform
