/*
 * Holds eleven footer keys and lets a host read, write and press them by name. A key argument is
 * rounded to 1..11 and then turned into an array slot. A write converts its value before storing
 * it, and is counted only once it has succeeded. A press changes no stored state: it passes the
 * key's number to the handler given at construction. Finding and loading pictures is left to two
 * callbacks, whose failures are kept on the key as text.
 */
#include "rotavist/platform/components/footer_component.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"

#include <exception>

namespace rotavist::platform {

namespace {

using F = FooterComponent;
constexpr std::array<DispatchMember, 3> kMembers{{
    {F::kKeyEnabled, "KeyEnabled"},
    {F::kKeyNumber, "KeyNumber"},
    {F::kKeyPicture, "KeyPicture"},
}};

[[noreturn]] void keyOutOfRange(std::string_view member, const std::string& k) {
    throw Failure(err::kSubscriptOutOfRange, standardDescription(err::kSubscriptOutOfRange) + " (" +
                                                 std::string(member) + " key " + k +
                                                 ", keys are 1 to " +
                                                 std::to_string(FooterComponent::kKeys) + ")");
}

// The platform passes the key as an 8-bit unsigned integer; any number that rounds to a key
// will do.
int keyNumberOf(const Value& value, std::string_view member) {
    if (!value.isNumeric())
        throw Failure(err::kTypeMismatch, standardDescription(err::kTypeMismatch) + " (" +
                                              std::string(member) + " key)");
    const double k = value.toDouble();
    // Checked as a double first, so NaN and numbers too large for a 32-bit integer never reach the
    // conversion below. The half-way values 0.5 and 11.5 still pass here.
    if (!(k >= 0.5 && k <= FooterComponent::kKeys + 0.5))
        keyOutOfRange(member, value.toText());
    const std::int32_t rounded = value.toInt32();
    // Catches a half-way value that rounds out of range, as 11.5 would by becoming 12.
    if (rounded < 1 || rounded > FooterComponent::kKeys)
        keyOutOfRange(member, value.toText());
    return rounded;
}

} // namespace

FooterComponent::FooterComponent(PictureResolver resolvePicture, PictureLoader loadPicture,
                                 KeyNumberHandler onKeyNumber, ComponentEvents events)
    : ComponentObject(kMembers, std::move(events)), m_resolvePicture(std::move(resolvePicture)),
      m_loadPicture(std::move(loadPicture)), m_onKeyNumber(std::move(onKeyNumber)) {}

FooterKey& FooterComponent::keyAt(const std::vector<Value>& index, std::string_view member) {
    // The count is checked before index[0] is read. Key 1 lives in slot 0 and key 11 in slot 10.
    requireArguments(member, index, 1);
    return m_keys[static_cast<std::size_t>(keyNumberOf(index[0], member) - 1)];
}

const FooterKey& FooterComponent::key(int k) const {
    if (k < 1 || k > kKeys)
        keyOutOfRange("footer", std::to_string(k));
    return m_keys[static_cast<std::size_t>(k - 1)];
}

Value FooterComponent::getByName(std::string_view name, const std::vector<Value>& index) {
    // A picture never set reads as an empty text here, and a number never set as 0 below;
    // describe() shows both as null instead.
    if (ascii::equalIgnoringCase(name, "KeyPicture"))
        return Value(keyAt(index, name).picture.value_or(""));
    if (ascii::equalIgnoringCase(name, "KeyEnabled"))
        return Value::boolean(keyAt(index, name).enabled);
    if (ascii::equalIgnoringCase(name, "KeyNumber"))
        return Value(keyAt(index, name).number.value_or(0));
    if (ascii::equalIgnoringCase(name, "mithilfe")) {
        requireArguments(name, index, 0);
        return Value::boolean(m_mithilfe);
    }
    throwMemberMissing(name);
}

void FooterComponent::putByName(std::string_view name, const Value& value,
                                const std::vector<Value>& index) {
    if (ascii::equalIgnoringCase(name, "KeyPicture")) {
        // The key is found before the value is converted, so when both are wrong the caller gets
        // the failure for the key.
        FooterKey& key = keyAt(index, name);
        setPicture(key, value.toText());
    } else if (ascii::equalIgnoringCase(name, "KeyEnabled")) {
        FooterKey& key = keyAt(index, name);
        key.enabled = value.toBool();
    } else if (ascii::equalIgnoringCase(name, "KeyNumber")) {
        FooterKey& key = keyAt(index, name);
        key.number = value.toInt16();
    } else if (ascii::equalIgnoringCase(name, "mithilfe")) {
        requireArguments(name, index, 0);
        m_mithilfe = value.toBool();
    } else {
        throwMemberMissing(name);
    }
    // Reached only when the branch above did not throw, so a refused write is not counted. A
    // picture that failed to load still arrives here, since setPicture keeps the problem on the
    // key.
    countWrite(name);
    changed();
}

Value FooterComponent::callByName(std::string_view name, std::vector<Value>& args) {
    if (ascii::equalIgnoringCase(name, "PressKey")) {
        requireArguments(name, args, 1);
        pressKey(keyNumberOf(args[0], name));
        return {};
    }
    throwMemberMissing(name);
}

// A picture that cannot be had leaves the key blank; the footer never fails its caller for it.
void FooterComponent::setPicture(FooterKey& key, const std::string& name) {
    // The outcome is gathered in locals and the key is touched only after the attempt, so its
    // name, picture and problem belong to the same write.
    std::shared_ptr<AutomationObject> loaded;
    std::string problem;
    try {
        if (!m_resolvePicture || !m_loadPicture)
            throw Failure(err::kFileNotFound, "No picture loader");
        // The resolver may refuse the name by throwing, and then the loader is not called.
        loaded = m_loadPicture(m_resolvePicture(name));
    } catch (const Failure& failure) {
        // Handled apart from other exceptions to keep the failure's number in front of its text.
        problem = std::to_string(failure.number()) + " " + failure.description();
    } catch (const std::exception& other) {
        problem = other.what();
    }
    // The name is kept even when loading failed, so reading "KeyPicture" gives back what was
    // written. The previous picture is dropped either way.
    key.picture = name;
    key.loaded = std::move(loaded);
    key.pictureProblem = std::move(problem);
}

void FooterComponent::pressKey(int k) {
    const FooterKey& pressed = key(k);
    // A number that was set to 0 is still handed on; a key that never had one, or is not in use,
    // ignores the press without a failure.
    if (pressed.enabled && pressed.number && m_onKeyNumber)
        m_onKeyNumber(*pressed.number);
}

nlohmann::json FooterComponent::describe() const {
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& key : m_keys) {
        nlohmann::json entry{{"picture", nullptr},
                             {"loaded", key.loaded != nullptr},
                             {"enabled", key.enabled},
                             {"number", nullptr}};
        if (key.picture)
            entry["picture"] = *key.picture;
        if (key.number)
            entry["number"] = *key.number;
        // Left out when there is no problem, so a key never written shows picture null, loaded
        // false and no reason.
        if (!key.pictureProblem.empty())
            entry["pictureProblem"] = key.pictureProblem;
        keys.push_back(std::move(entry));
    }
    return {{"type", typeName()}, {"keys", std::move(keys)}, {"mithilfe", m_mithilfe}};
}

} // namespace rotavist::platform
