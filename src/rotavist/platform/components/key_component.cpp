/*
 * Stores a key's plain values in one array, addressed by the position of the lower-case name in a
 * table that also gives each value's kind. A write finds the slot, converts the value to that
 * kind, stores it and then reports through wrote whether it differs. The picture and the font are
 * kept outside the array, and a name the table lacks is tried there before the call fails. A press
 * raises an event and leaves the stored values alone.
 */
#include "rotavist/platform/components/key_component.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/platform/framework/property_values.h"

namespace rotavist::platform {

namespace {

using K = KeyComponent;
using Kind = KeyComponent::Kind;

constexpr std::array<DispatchMember, 9> kDispatch{{
    {K::kBackColor, "backcolor"},
    {K::kBackColorTasteUnten, "backcolortasteunten"},
    {K::kShadowColorTopLeft, "shadowcolortopleft"},
    {K::kShadowColorBottomRight, "shadowcolorbottomright"},
    {K::kCaption, "caption"},
    {K::kPicture, "picture"},
    {K::kRefresh, "Refresh"},
    {K::kPressed, "Pressed"},
    {K::kSelectable, "Selectable"},
}};

// Lower-case names, in the order describe() lists them.
constexpr std::array<K::Member, K::kMemberCount> kMembers{{
    {"pressed", Kind::Boolean},
    {"selectable", Kind::Boolean},
    {"caption", Kind::Text},
    {"backcolor", Kind::Colour},
    {"backcolortasteunten", Kind::Colour},
    {"shadowcolortopleft", Kind::Colour},
    {"shadowcolorbottomright", Kind::Colour},
    {"forecolor", Kind::Colour},
    {"maskcolor", Kind::Colour},
    {"textalignment", Kind::Alignment},
    {"picalignment", Kind::Alignment},
    {"enabled", Kind::Boolean},
    {"mouseupdownenabled", Kind::Boolean},
    {"key", Kind::Int16},
    {"refresh", Kind::Boolean},
}};

// Alignments 0..8: left, centre, right in the top, middle and bottom row.
constexpr std::int16_t kLastAlignment = 8;

// Runs position for position with kMembers, so a member added or moved there needs the same here.
// The fourth entry, 0xC0C0C0, is backcolor; the tenth, 4, is textalignment, the centre of the
// middle row.
std::array<Value, K::kMemberCount> defaults() {
    return {
        Value::boolean(false),         Value::boolean(true),          Value(""),
        Value(std::int32_t{0xC0C0C0}), Value(std::int32_t{0x808080}), Value(std::int32_t{0xFFFFFF}),
        Value(std::int32_t{0x404040}), Value(std::int32_t{0x000000}), Value(std::int32_t{0xFF00FF}),
        Value(std::int16_t{4}),        Value(std::int16_t{4}),        Value::boolean(true),
        Value::boolean(true),          Value(std::int16_t{0}),        Value::boolean(false)};
}

// Gives a value the member's own type, so that an old and a new value are compared like for like
// and the typed readers know what they find.
Value convert(Kind kind, const Value& value) {
    switch (kind) {
    case Kind::Colour:
        return Value(toColour(value));
    case Kind::Alignment:
        return Value(toChoice(value, 0, kLastAlignment));
    case Kind::Boolean:
        return Value::boolean(value.toBool());
    case Kind::Int16:
        return Value(value.toInt16());
    case Kind::Text:
        return Value(value.toText());
    }
    return {};
}

nlohmann::json toJson(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Boolean:
        return value.toBool();
    case Value::Kind::Text:
        return value.toText();
    case Value::Kind::Empty:
        return nullptr;
    // Serves the 16-bit and 32-bit integers alike: colours, alignments and the key number become
    // plain JSON numbers.
    default:
        return value.toInt32();
    }
}

// Matches exactly, so callers lower-case the name first. A name not found gives the table's size,
// one past the last slot, which has to be tested before indexing.
std::size_t slot(std::string_view lowerName) {
    for (std::size_t i = 0; i < kMembers.size(); ++i)
        if (kMembers[i].name == lowerName)
            return i;
    return kMembers.size();
}

} // namespace

// Font writes come back through the lambda to wrote, so they are reported the same way as the
// component's other members.
KeyComponent::KeyComponent(ComponentEvents events)
    : ComponentObject(kDispatch, std::move(events)), m_values(defaults()),
      m_font([this](std::string_view member, bool differs) { wrote(member, differs); },
             FontAttributes{"MS Sans Serif", 8.25, false, 0}) {}

// Both "unten" and "pressed" lead to the same slot, so a write to one is read back through the
// other; describe() lists only "pressed".
std::size_t KeyComponent::slotOf(std::string_view lowerName) const {
    // The persisted form of the pressed state.
    if (lowerName == "unten")
        return slot("pressed");
    return slot(lowerName);
}

Value KeyComponent::getByName(std::string_view name, const std::vector<Value>& index) {
    requireArguments(name, index, 0);
    const std::string key = ascii::lowered(name);
    if (const std::size_t i = slotOf(key); i < kMemberCount)
        return m_values[i];
    if (key == "picture")
        return m_picture;
    if (auto font = m_font.get(key))
        return *font;
    throwMemberMissing(name);
}

void KeyComponent::putByName(std::string_view name, const Value& value,
                             const std::vector<Value>& index) {
    requireArguments(name, index, 0);
    const std::string key = ascii::lowered(name);
    if (const std::size_t i = slotOf(key); i < kMemberCount) {
        // Converted and compared before the store: a conversion that throws leaves the old value
        // in place, and the comparison still needs it. Writing 5 to "key" twice on a new component
        // reports a difference the first time only.
        Value next = convert(kMembers[i].kind, value);
        const bool differs = !(next == m_values[i]);
        m_values[i] = std::move(next);
        // A refresh asks for a repaint whatever it is told.
        wrote(name, differs || key == "refresh");
        return;
    }
    if (key == "picture") {
        // Empty is accepted beside an object and takes the picture away; a text, such as a file
        // name, is refused.
        if (!value.isObject() && !value.isEmpty())
            throw standardFailure(err::kTypeMismatch);
        const bool differs = !(value == m_picture);
        m_picture = value;
        wrote(name, differs);
        return;
    }
    // There is no call to wrote here because the font member gives its own notice for an accepted
    // write.
    if (!m_font.put(key, value))
        throwMemberMissing(name);
}

Value KeyComponent::callByName(std::string_view name, std::vector<Value>& args) {
    if (ascii::equalIgnoringCase(name, "Press")) {
        requireArguments(name, args, 0);
        press();
        return {};
    }
    throwMemberMissing(name);
}

// A disabled key ignores the press without a failure. Click carries no arguments, and the
// "pressed" value is not changed here.
void KeyComponent::press() {
    if (!m_values[slot("enabled")].toBool())
        return;
    std::vector<Value> args;
    raise("Click", args);
}

// This reader and the two below use slot's result unchecked because their names are in kMembers;
// renaming an entry there must be followed here.
bool KeyComponent::pressed() const {
    return m_values[slot("pressed")].toBool();
}
bool KeyComponent::selectable() const {
    return m_values[slot("selectable")].toBool();
}
std::string KeyComponent::caption() const {
    return m_values[slot("caption")].toText();
}

std::int32_t KeyComponent::colour(std::string_view member) const {
    const std::size_t i = slot(ascii::lowered(member));
    // The size is tested first, since kMembers[i] would otherwise lie past the end. A member that
    // is no colour, such as "caption", is refused like an unknown name.
    if (i == kMemberCount || kMembers[i].kind != Kind::Colour)
        throwMemberMissing(member);
    return m_values[i].toInt32();
}

nlohmann::json KeyComponent::describe() const {
    nlohmann::json out{{"type", typeName()}};
    for (std::size_t i = 0; i < kMemberCount; ++i) {
        // A refresh is a request to repaint and not a state, so it is not described.
        if (kMembers[i].name == "refresh")
            continue;
        out[std::string(kMembers[i].name)] = toJson(m_values[i]);
        // The picture has no slot in the table, so it is added by hand here.
        if (kMembers[i].name == "caption")
            out["picture"] = describePicture(m_picture);
    }
    m_font.describeInto(out);
    return out;
}

// Gives null for a value that holds no object or a null one, the object's own description for a
// SceneObject, and just the type name for other objects. The first test also keeps the calls below
// from going through a null pointer.
nlohmann::json describePicture(const Value& picture) {
    if (!picture.isObject() || !picture.object())
        return nullptr;
    // The host's pictures describe themselves by the file they were loaded from.
    if (const auto* shown = dynamic_cast<const SceneObject*>(picture.object().get()))
        return shown->describe();
    return picture.object()->typeName();
}

} // namespace rotavist::platform
