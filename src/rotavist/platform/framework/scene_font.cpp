/*
 * Holds a font's attributes and lets them be read and written by id or by name. Both routes first
 * resolve to a Member and then share read and write, so the rules for a value are the same either
 * way. A successful write updates the attributes, records the write on the font itself and then
 * tells the owner through the notice.
 */
#include "rotavist/platform/framework/scene_font.h"

#include "rotavist/platform/framework/property_values.h"

namespace rotavist::platform {

namespace {

constexpr double kLargestFontSize = 2160; // points, as the host's font object accepts

} // namespace

// An empty notice is allowed; write checks for it before calling.
SceneFont::SceneFont(OwnerNotice notice, FontAttributes initial)
    : SceneObject(kMemberNames), m_attributes(std::move(initial)), m_notice(std::move(notice)) {}

SceneFont::Member SceneFont::memberById(DispId id) {
    switch (id) {
    case kName:
        return Member::Name;
    case kSize:
        return Member::Size;
    case kBold:
        return Member::Bold;
    case kCharset:
        return Member::Charset;
    default:
        throwMemberMissing("dispatch id " + std::to_string(id));
    }
}

SceneFont::Member SceneFont::memberByName(std::string_view name) {
    const MemberIndex member = findMember(kMemberNames, name);
    if (member == kNoMember)
        throwMemberMissing(name);
    // The cast relies on Member's values following the order of kMemberNames, as does the lookup
    // in the other direction in write.
    return static_cast<Member>(member);
}

Value SceneFont::read(Member member) const {
    switch (member) {
    case Member::Name:
        return Value(m_attributes.name);
    case Member::Size:
        return Value(m_attributes.size);
    case Member::Bold:
        return Value::boolean(m_attributes.bold);
    case Member::Charset:
        return Value(m_attributes.charset);
    }
    return {};
}

// Works on a copy, so a conversion or range check that throws leaves the font unchanged, with
// nothing recorded and no notice sent.
void SceneFont::write(Member member, const Value& value) {
    FontAttributes next = m_attributes;
    switch (member) {
    case Member::Name:
        next.name = value.toText();
        break;
    case Member::Size: {
        const double size = value.toDouble();
        // Written as a negated range so that NaN, for which both comparisons are false, is
        // rejected as well. 2160 passes; 0 and 2160.5 do not.
        if (!(size > 0 && size <= kLargestFontSize))
            throwInvalidPropertyValue();
        next.size = size;
        break;
    }
    case Member::Bold:
        next.bold = value.toBool();
        break;
    case Member::Charset:
        next.charset = value.toInt16();
        break;
    }
    // Compared before the move, which replaces the old attributes.
    const bool differs = !(next == m_attributes);
    m_attributes = std::move(next);
    const auto index = static_cast<MemberIndex>(member);
    wrote(index, differs);
    // The owner is told of writes that changed nothing too, with differs false, and it sees the
    // new attributes because they are already stored.
    if (m_notice)
        m_notice(kMemberNames[index], differs);
}

Value SceneFont::get(DispId id, const std::vector<Value>&) {
    return read(memberById(id));
}

void SceneFont::put(DispId id, const Value& value, const std::vector<Value>&) {
    write(memberById(id), value);
}

Value SceneFont::getByName(std::string_view name, const std::vector<Value>&) {
    return read(memberByName(name));
}

void SceneFont::putByName(std::string_view name, const Value& value, const std::vector<Value>&) {
    write(memberByName(name), value);
}

nlohmann::json SceneFont::describe() const {
    return {{"name", m_attributes.name},
            {"size", jsonNumber(m_attributes.size)},
            {"bold", m_attributes.bold},
            {"charset", m_attributes.charset}};
}

} // namespace rotavist::platform
