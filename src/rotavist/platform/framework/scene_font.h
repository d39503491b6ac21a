// A font object as the host's visual objects carry it (a label's font, a key's caption font):
// name, size, bold and character set, by name and by the standard font dispatch ids. Its
// owner hears of every write, so a write through label.Font counts on the label too.
#pragma once

#include "rotavist/core/outside/language_members.h"
#include "rotavist/platform/framework/scene_object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rotavist::platform {

struct FontAttributes {
    std::string name = "MS Sans Serif";
    double size = 8.25; // points
    bool bold = false;
    std::int16_t charset = 0;
    bool operator==(const FontAttributes&) const = default;
};

class SceneFont : public SceneObject {
public:
    // Dispatch ids of the standard font object.
    static constexpr DispId kName = members::font::kName;
    static constexpr DispId kSize = 2;
    static constexpr DispId kBold = 3;
    static constexpr DispId kCharset = members::font::kCharset;
    // The members by name, as the owner's notice names them.
    static constexpr std::array<std::string_view, 4> kMemberNames = {"Name", "Size", "Bold",
                                                                     "Charset"};

    // Told after every accepted write: the member's name as written here ("Name", "Size",
    // "Bold", "Charset") and whether the value changed.
    using OwnerNotice = std::function<void(std::string_view member, bool changed)>;

    explicit SceneFont(OwnerNotice notice = {}, FontAttributes initial = {});

    // An owner that goes away before its font (someone may still hold the font) detaches.
    void setOwnerNotice(OwnerNotice notice) { m_notice = std::move(notice); }

    const FontAttributes& attributes() const { return m_attributes; }
    // Sets all attributes at once as a design value: no write is counted, the owner is told
    // nothing.
    void setDesign(FontAttributes attributes) { m_attributes = std::move(attributes); }

    std::string typeName() const override { return "StdFont"; }

    // "Name" (text), "Size" (points, above 0 and up to 2160, else 380), "Bold" (Boolean),
    // "Charset" (16-bit integer). Conversion failures (13, 6) pass through; 438 otherwise.
    Value get(DispId id, const std::vector<Value>& index = {}) override;
    void put(DispId id, const Value& value, const std::vector<Value>& index = {}) override;
    Value getByName(std::string_view name, const std::vector<Value>& index = {}) override;
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& index = {}) override;

    // {"name", "size", "bold", "charset"}
    nlohmann::json describe() const override;

private:
    enum class Member : MemberIndex { Name, Size, Bold, Charset }; // as kMemberNames
    static Member memberById(DispId id);
    static Member memberByName(std::string_view name);
    Value read(Member member) const;
    void write(Member member, const Value& value);

    FontAttributes m_attributes;
    OwnerNotice m_notice;
};

} // namespace rotavist::platform
