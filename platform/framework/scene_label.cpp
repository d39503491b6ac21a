/*
 * A text label of the scene whose members are read and written by name or by dispatch id. Ids are
 * turned into names first, so both ways end in getByName and putByName, which try the placement
 * before the label's own members and its font. Accepted writes are counted through wrote, which
 * notifies the host when the value differed; a write to a single font attribute gets there through
 * the notice that attachFont sets on the font.
 */
#include "framework/scene_label.h"

#include "framework/property_values.h"

#include "common/failure.h"

namespace rotavist::platform {

namespace {

bool isFontShortcut(std::string_view key) {
    return key == "fontname" || key == "fontsize" || key == "fontbold" || key == "fontcharset";
}

} // namespace

SceneLabel::SceneLabel() : m_font(std::make_shared<SceneFont>()) {
    attachFont();
}

SceneLabel::~SceneLabel() {
    // get hands out the font as a shared object, so it can outlive the label; without this its
    // notice would call into a destroyed label.
    m_font->setOwnerNotice({});
}

void SceneLabel::attachFont() {
    m_font->setOwnerNotice([this](std::string_view member, bool differs) {
        // The prefix turns the font's member into the label's shortcut name: "Size" is counted as
        // "FontSize", the same entry as "fontsize" because counting ignores case.
        wrote("Font" + std::string(member), differs);
    });
}

Value SceneLabel::get(DispId id, const std::vector<Value>& index) {
    const char* name = standardMemberName(id);
    if (!name)
        throwMemberMissing("dispatch id " + std::to_string(id));
    return getByName(name, index);
}

void SceneLabel::put(DispId id, const Value& value, const std::vector<Value>& index) {
    const char* name = standardMemberName(id);
    if (!name)
        throwMemberMissing("dispatch id " + std::to_string(id));
    putByName(name, value, index);
}

Value SceneLabel::getByName(std::string_view name, const std::vector<Value>&) {
    const std::string key = lowerAscii(name);
    if (auto value = m_placement.get(key))
        return *value;
    if (key == "caption")
        return Value(m_caption);
    if (key == "forecolor")
        return Value(m_foreColor);
    if (key == "backcolor")
        return Value(m_backColor);
    if (key == "backstyle")
        return Value(m_backStyle);
    if (key == "alignment")
        return Value(m_alignment);
    if (key == "font")
        return Value::object(m_font);
    if (isFontShortcut(key))
        return m_font->getByName(key.substr(4));
    throwMemberMissing(name);
}

void SceneLabel::putByName(std::string_view name, const Value& value, const std::vector<Value>&) {
    const std::string key = lowerAscii(name);
    // Tests whether the name is a placement member, not whether its value changed: a Left written
    // with its old value yields a present false, so the write is still counted and ends here.
    if (auto differs = m_placement.put(key, value)) {
        wrote(key, *differs);
        return;
    }
    // A font member written through the shortcut is counted by the font's notice.
    if (isFontShortcut(key)) {
        m_font->putByName(key.substr(4), value);
        return;
    }
    bool differs = false;
    if (key == "caption") {
        std::string next = value.toText();
        differs = next != m_caption;
        m_caption = std::move(next);
    } else if (key == "forecolor") {
        const std::int32_t next = toColour(value);
        differs = next != m_foreColor;
        m_foreColor = next;
    } else if (key == "backcolor") {
        const std::int32_t next = toColour(value);
        differs = next != m_backColor;
        m_backColor = next;
    } else if (key == "backstyle") {
        const std::int16_t next = toChoice(value, kTransparent, kOpaque);
        differs = next != m_backStyle;
        m_backStyle = next;
    } else if (key == "alignment") {
        const std::int16_t next = toChoice(value, kLeft, kCentre);
        differs = next != m_alignment;
        m_alignment = next;
    } else if (key == "font") {
        // A copy, since copyFont changes this same font object and the comparison needs the old
        // attributes.
        const FontAttributes before = m_font->attributes();
        copyFont(value);
        differs = !(before == m_font->attributes());
    } else {
        throwMemberMissing(name);
    }
    wrote(key, differs);
}

void SceneLabel::copyFont(const Value& value) {
    const auto source = value.object();
    if (!source)
        throw Failure(err::kObjectNotSet, standardDescription(err::kObjectNotSet));
    // Everything is read and converted before setDesign, so a source that fails halfway leaves the
    // label's font as it was. The label keeps its own font object and takes over values, so a
    // later change to the source does not reach it.
    FontAttributes next;
    next.name = source->getByName("Name").toText();
    next.size = source->getByName("Size").toDouble();
    next.bold = source->getByName("Bold").toBool();
    next.charset = source->getByName("Charset").toInt16();
    m_font->setDesign(std::move(next));
}

nlohmann::json SceneLabel::describe() const {
    nlohmann::json out = nlohmann::json::object();
    m_placement.describeInto(out);
    const FontAttributes& font = m_font->attributes();
    out["caption"] = m_caption;
    out["foreColor"] = m_foreColor;
    out["fontName"] = font.name;
    out["fontSize"] = jsonNumber(font.size);
    out["fontBold"] = font.bold;
    out["fontCharset"] = font.charset;
    out["alignment"] = m_alignment;
    return out;
}

} // namespace rotavist::platform
