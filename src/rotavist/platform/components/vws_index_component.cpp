/*
 * Holds a label whose caption and font follow the line's current language. The constructor
 * subscribes to the language service, and each notification runs followLanguage(), which takes the
 * font again, looks the caption up again and reports a change. Writes through putByName go the
 * same way for the affected part: a text key leads to lookUpCaption(), a font class to
 * applyFontClass(). m_caption is derived from m_textKey and cannot be written itself.
 */
#include "rotavist/platform/components/vws_index_component.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/platform/framework/property_values.h"

#include <array>
#include <string>

namespace rotavist::platform {

namespace {

constexpr std::array<DispatchMember, 2> kDispatch{{
    {VWSIndexComponent::kBackColor, "BackColor"},
    {VWSIndexComponent::kFont, "Font"},
}};

constexpr int kLargestClassSize = 2160; // points, as the host's font object accepts

} // namespace

VWSIndexComponent::VWSIndexComponent(std::shared_ptr<LanguageService> languages,
                                     ComponentEvents events)
    : ComponentObject(kDispatch, std::move(events)), m_languages(std::move(languages)),
      m_font([this](std::string_view member, bool differs) { wrote(member, differs); },
             FontAttributes{"MS Sans Serif", 8.25, false, 0}) {
    // The callback holds a plain this pointer, so the listener must not outlive the object; the
    // destructor removes it by the number kept here.
    m_listener = m_languages->addListener([this] { followLanguage(); });
    takeLanguageFont();
}

VWSIndexComponent::~VWSIndexComponent() {
    m_languages->removeListener(m_listener);
}

void VWSIndexComponent::takeLanguageFont() {
    // With no languages loaded, current() is not asked and the font stays as it is.
    if (m_languages->languages().empty())
        return;
    // Starting from the present attributes keeps size and weight, so a size set by a font class
    // survives a change of language.
    FontAttributes font = m_font.attributes();
    font.name = m_languages->current().fontName;
    font.charset = m_languages->current().charset;
    m_font.font().setDesign(std::move(font));
}

void VWSIndexComponent::followLanguage() {
    takeLanguageFont();
    lookUpCaption();
    changed();
}

// A font class names the size after its letters ("LSU12": 12 points); the face is the
// language's, whatever the design font was.
void VWSIndexComponent::applyFontClass() {
    takeLanguageFont();
    // "LSU12" has its first digit at position 3 and two digits after the letters, giving size 12.
    // "12" (no letters), "LSU12b" (text after the digits) and "LSU12345" (more than four digits)
    // leave the size alone, though the language's face has been taken by then. The limit of four
    // digits also keeps std::stoi within range.
    const auto digits = m_fontClass.find_first_of("0123456789");
    if (digits == std::string::npos || digits == 0 || m_fontClass.size() - digits > 4 ||
        m_fontClass.find_first_not_of("0123456789", digits) != std::string::npos)
        return;
    const int size = std::stoi(m_fontClass.substr(digits));
    if (size < 1 || size > kLargestClassSize)
        return;
    FontAttributes font = m_font.attributes();
    font.size = size;
    m_font.font().setDesign(std::move(font));
}

void VWSIndexComponent::lookUpCaption() {
    // "@Start" looks up the key "Start"; "Start" without the sign is shown as it stands, and an
    // empty key gives an empty caption.
    if (m_textKey.empty() || m_textKey.front() != '@') {
        m_caption = m_textKey;
        m_captionProblem.clear();
        return;
    }
    const std::string key = m_textKey.substr(1);
    try {
        m_caption = m_languages->text(key);
        m_captionProblem.clear();
    } catch (const Failure& failure) {
        // The operator still sees which text is meant.
        m_caption = key;
        m_captionProblem = failure.description();
    }
}

Value VWSIndexComponent::getByName(std::string_view name, const std::vector<Value>& index) {
    requireArguments(name, index, 0);
    const std::string key = ascii::lowered(name);
    if (key == "textkey")
        return Value(m_textKey);
    if (key == "caption")
        return Value(m_caption);
    if (key == "fontclass")
        return Value(m_fontClass);
    if (key == "alignment")
        return Value(m_alignment);
    if (key == "backcolor")
        return Value(m_backColor);
    if (auto font = m_font.get(key))
        return *font;
    throwMemberMissing(name);
}

void VWSIndexComponent::putByName(std::string_view name, const Value& value,
                                  const std::vector<Value>& index) {
    requireArguments(name, index, 0);
    const std::string key = ascii::lowered(name);
    bool differs = false;
    if (key == "textkey") {
        std::string next = value.toText();
        differs = next != m_textKey;
        m_textKey = std::move(next);
        // Runs even for an unchanged key, so writing it again repeats the lookup.
        lookUpCaption();
    } else if (key == "caption") {
        throw Failure(err::kReadOnly, "Set not supported (read-only property) (Caption)");
    } else if (key == "fontclass") {
        std::string next = value.toText();
        // The same class written again can still alter the font, for instance after the size was
        // set separately, so the attributes are compared as well as the text.
        const FontAttributes before = m_font.attributes();
        differs = next != m_fontClass;
        m_fontClass = std::move(next);
        applyFontClass();
        differs = differs || !(before == m_font.attributes());
    } else if (key == "alignment") {
        const std::int16_t next = toChoice(value, 0, kLastAlignment);
        differs = next != m_alignment;
        m_alignment = next;
    } else if (key == "backcolor") {
        const std::int32_t next = toColour(value);
        differs = next != m_backColor;
        m_backColor = next;
    } else {
        // The constructor gave m_font a callback to wrote(), so this branch returns before the
        // call below.
        if (!m_font.put(key, value))
            throwMemberMissing(name);
        return;
    }
    wrote(name, differs);
}

nlohmann::json VWSIndexComponent::describe() const {
    nlohmann::json out{{"type", typeName()}, {"textKey", m_textKey}, {"caption", m_caption}};
    m_font.describeInto(out);
    out["fontClass"] = m_fontClass;
    out["alignment"] = m_alignment;
    out["backColor"] = m_backColor;
    if (!m_captionProblem.empty())
        out["captionProblem"] = m_captionProblem;
    return out;
}

} // namespace rotavist::platform
