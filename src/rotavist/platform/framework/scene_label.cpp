/*
 * Turns every access by name or id into a position in one name table, then branches on that
 * position. Placement members go to m_placement, the font shortcuts to the font object, and the
 * rest to plain fields. Writes end in wrote, which counts them and notifies when the value
 * differs. Writes to a single font member get there by way of the notice that attachFont installs,
 * whether they come through a shortcut or straight through the font object.
 */
#include "rotavist/platform/framework/scene_label.h"

#include "rotavist/platform/framework/property_values.h"

#include "rotavist/core/base/failure.h"

#include <array>
#include <string_view>

namespace rotavist::platform {

namespace {

// Placement members first, at the positions Placement gives them.
enum LabelMember : MemberIndex {
    kCaption = Placement::kMemberCount,
    kForeColor,
    kBackColor,
    kBackStyle,
    kAlignment,
    kFont,
    kFontName, // the shortcuts in the order of SceneFont::kMemberNames
    kFontSize,
    kFontBold,
    kFontCharset,
    kLabelMemberCount
};

// The names must stand in the order of the enumerators, since a name's position here is the
// MemberIndex the switches test. Caption follows the five placement names, so it has position 5.
constexpr std::array<std::string_view, kLabelMemberCount> kLabelMembers = {
    "Visible",   "Width",     "Left", "Top",      "Height",   "Caption",  "ForeColor",  "BackColor",
    "BackStyle", "Alignment", "Font", "FontName", "FontSize", "FontBold", "FontCharset"};

bool isFontShortcut(MemberIndex member) {
    return member >= kFontName && member <= kFontCharset;
}

// The font's own member name for a shortcut ("FontSize" -> "Size").
std::string_view fontMemberOf(MemberIndex shortcut) {
    // The subtraction works only while the four shortcuts stay adjacent and in the font's order:
    // kFontSize - kFontName is 1, and entry 1 is "Size".
    return SceneFont::kMemberNames[shortcut - kFontName];
}

} // namespace

SceneLabel::SceneLabel() : SceneObject(kLabelMembers), m_font(std::make_shared<SceneFont>()) {
    attachFont();
}

// Reading Font hands out a shared reference, so the font can outlive the label. The notice
// captures this and would then call into a destroyed label, hence it is cleared first.
SceneLabel::~SceneLabel() {
    m_font->setOwnerNotice({});
}

void SceneLabel::attachFont() {
    // The font reports its own member name, which is mapped back to the shortcut: "Bold" is
    // position 2, so the write counts as kFontName + 2, which is FontBold.
    m_font->setOwnerNotice([this](std::string_view member, bool differs) {
        const MemberIndex font = findMember(SceneFont::kMemberNames, member);
        if (font != kNoMember)
            wrote(kFontName + font, differs);
    });
}

std::optional<DispId> SceneLabel::idOfName(std::string_view name) const {
    return memberId(name);
}

Value SceneLabel::get(DispId id, const std::vector<Value>&) {
    return getMember(memberById(id));
}

void SceneLabel::put(DispId id, const Value& value, const std::vector<Value>&) {
    putMember(memberById(id), value);
}

Value SceneLabel::getByName(std::string_view name, const std::vector<Value>&) {
    return getMember(memberNamed(name));
}

void SceneLabel::putByName(std::string_view name, const Value& value, const std::vector<Value>&) {
    putMember(memberNamed(name), value);
}

Value SceneLabel::getMember(MemberIndex member) const {
    if (member < Placement::kMemberCount)
        return m_placement.get(static_cast<Placement::Member>(member));
    switch (member) {
    case kCaption:
        return Value(m_caption);
    case kForeColor:
        return Value(m_foreColor);
    case kBackColor:
        return Value(m_backColor);
    case kBackStyle:
        return Value(m_backStyle);
    case kAlignment:
        return Value(m_alignment);
    case kFont:
        return Value::object(m_font);
    default: // a font shortcut
        // Only the four shortcuts get here, because memberById and memberNamed throw for whatever
        // the table lacks.
        return m_font->getByName(fontMemberOf(member));
    }
}

void SceneLabel::putMember(MemberIndex member, const Value& value) {
    if (member < Placement::kMemberCount) {
        wrote(member, m_placement.put(static_cast<Placement::Member>(member), value));
        return;
    }
    // A font member written through the shortcut is counted by the font's notice.
    if (isFontShortcut(member)) {
        // Returning here matters: falling through to wrote would count the same write a second
        // time.
        m_font->putByName(fontMemberOf(member), value);
        return;
    }
    bool differs = false;
    switch (member) {
    case kCaption: {
        // The conversion runs before the assignment. If it throws, the old caption stays and the
        // wrote at the end is skipped; the other cases follow the same pattern.
        differs = assignChanged(m_caption, value.toText());
        break;
    }
    case kForeColor: {
        differs = assignChanged(m_foreColor, toColour(value));
        break;
    }
    case kBackColor: {
        differs = assignChanged(m_backColor, toColour(value));
        break;
    }
    case kBackStyle: {
        differs = assignChanged(m_backStyle, toChoice(value, kTransparent, kOpaque));
        break;
    }
    case kAlignment: {
        differs = assignChanged(m_alignment, toChoice(value, kLeft, kCentre));
        break;
    }
    default: { // the font
        // This has to be a copy, as a reference would follow the font and compare it with itself.
        // copyFont tells nobody what it changed, so the comparison decides whether to notify, and
        // the write counts under Font alone, not under the shortcuts.
        const FontAttributes before = m_font->attributes();
        copyFont(value);
        differs = !(before == m_font->attributes());
        break;
    }
    }
    wrote(member, differs);
}

void SceneLabel::copyFont(const Value& value) {
    const auto source = value.object();
    if (!source)
        throw Failure(err::kObjectNotSet, standardDescription(err::kObjectNotSet));
    // All four values are gathered before the font is touched, so a source that lacks a member or
    // holds an unconvertible one leaves it as it was. The label keeps its own font object, and
    // whoever holds that object sees the new values.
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
