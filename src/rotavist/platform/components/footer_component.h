// The maker's footer ("TalvorFußzeile.Fußzeile"): eleven keys, each with a picture it loads
// by its relative name, an in-use state and a key number; a press on a key in use hands its
// number to the host.
#pragma once

#include "rotavist/core/outside/footer_members.h"
#include "rotavist/platform/components/component_object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rotavist::platform {

struct FooterKey {
    std::optional<std::string> picture;       // the name as set, e.g. "Standard\F_Exit_1024.gif"
    std::shared_ptr<AutomationObject> loaded; // null: the key shows no picture
    std::string pictureProblem;               // why the picture did not load
    bool enabled = false;
    std::optional<std::int16_t> number; // empty while never set
};

class FooterComponent : public ComponentObject {
public:
    // Relative picture name -> path; throws Failure when the name is refused.
    using PictureResolver = std::function<std::string(const std::string&)>;
    // Loads a picture file; throws Failure (53, 481).
    using PictureLoader = std::function<std::shared_ptr<AutomationObject>(const std::string&)>;
    using KeyNumberHandler = std::function<void(std::int16_t)>;

    static constexpr int kKeys = members::footer::kKeyCount;
    static constexpr DispId kKeyEnabled = members::footer::kKeyEnabled;
    static constexpr DispId kKeyNumber = members::footer::kKeyNumber;
    static constexpr DispId kKeyPicture = members::footer::kKeyPicture;

    FooterComponent(PictureResolver resolvePicture, PictureLoader loadPicture,
                    KeyNumberHandler onKeyNumber, ComponentEvents events);

    std::string typeName() const override { return "Fußzeile"; }
    // "KeyPicture", "KeyEnabled", "KeyNumber" take the key k (1..11) as their one index
    // value: any number; another count throws 450, a text 13, a k outside 1..11 Failure 9.
    // "mithilfe" takes none. The method "PressKey"(k) is pressKey. Unknown names: 438.
    Value getByName(std::string_view name, const std::vector<Value>& index = {}) override;
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& index = {}) override;
    Value callByName(std::string_view name, std::vector<Value>& args) override;
    nlohmann::json describe() const override;

    // A press on key k (1..11, else Failure 9): a key in use with a number hands it on.
    void pressKey(int k);

    const FooterKey& key(int k) const; // Failure 9 outside 1..11
    bool mithilfe() const { return m_mithilfe; }

private:
    FooterKey& keyAt(const std::vector<Value>& index, std::string_view member);
    void setPicture(FooterKey& key, const std::string& name);

    PictureResolver m_resolvePicture;
    PictureLoader m_loadPicture;
    KeyNumberHandler m_onKeyNumber;
    std::array<FooterKey, kKeys> m_keys;
    bool m_mithilfe = false;
};

} // namespace rotavist::platform
