// A child object of the control with the members its event path reads and writes looked up
// once, when the control keeps the object, to the dispatch ids the object answers them by. A
// member the object answers by name only goes by name. Either way the object sees the same
// calls and raises the same failures. The handle holds the object: no call through it can
// reach an object that is gone.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/core/outside/automation_object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace rotavist {

class ChildHandle {
public:
    enum class Member : std::uint8_t { Visible, Caption, Width };

    ChildHandle() = default;
    // Looks the members up on object (which may be null: an empty handle).
    explicit ChildHandle(std::shared_ptr<AutomationObject> object);

    explicit operator bool() const { return m_object != nullptr; }
    AutomationObject& object() const { return *m_object; }
    const std::shared_ptr<AutomationObject>& shared() const { return m_object; }

    // The member, by its id or its name; the object's failures pass through.
    Value get(Member member) const {
        if (const std::optional<DispId>& id = m_ids[slot(member)])
            return m_object->get(*id, kNoArguments);
        return m_object->getByName(kNames[slot(member)], kNoArguments);
    }
    void put(Member member, const Value& value) const {
        if (const std::optional<DispId>& id = m_ids[slot(member)])
            m_object->put(*id, value, kNoArguments);
        else
            m_object->putByName(kNames[slot(member)], value, kNoArguments);
    }

private:
    static constexpr std::size_t kMembers = 3;
    static constexpr std::array<std::string_view, kMembers> kNames{"Visible", "Caption", "Width"};
    static constexpr std::size_t slot(Member member) { return static_cast<std::size_t>(member); }
    // None of the members takes an index; one empty list serves every call.
    static const std::vector<Value> kNoArguments;

    std::shared_ptr<AutomationObject> m_object;
    std::array<std::optional<DispId>, kMembers> m_ids{};
};

} // namespace rotavist
