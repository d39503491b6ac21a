// The base of every object the scene holds (labels, bars, the surface, components): counts
// writes per member, so "written only when it differs" is observable, and tells the host
// when it changed, so only changed objects are repainted.
#pragma once

#include "rotavist/core/outside/automation_object.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rotavist::platform {

// A member's position in an object's member table; kNoMember for a name the table lacks.
using MemberIndex = std::size_t;
constexpr MemberIndex kNoMember = static_cast<MemberIndex>(-1);

class SceneObject : public AutomationObject {
public:
    // Number of accepted writes of a member (by its name, without regard to case) since
    // creation or the last reset; a write of the value already held counts, a refused one not.
    virtual int writeCount(std::string_view member) const;
    // Design values are the object's initial state, not writes of the control: the scene
    // forgets the writes that applied them.
    virtual void resetWriteCounts();
    // Called after every write that changed what is shown.
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }
    // The object's shown state for the scriptable view: its members under their names.
    virtual nlohmann::json describe() const = 0;

protected:
    SceneObject() = default;
    // An object with a fixed set of members names them once, in ASCII letters (the table must
    // outlive the object); their writes are then counted by position, with no look-up and no
    // allocation.
    explicit SceneObject(std::span<const std::string_view> members);

    // The member's position in the table given at construction, matched without regard to case.
    MemberIndex memberIndex(std::string_view name) const { return findMember(m_members, name); }
    // The same position, or Failure 438 naming the member.
    MemberIndex memberNamed(std::string_view name) const;
    // The id a table member answers by (for idOfName), or nullopt for a name the table lacks.
    // Ids count up from kFirstMemberId, clear of the standard ids, which are negative.
    std::optional<DispId> memberId(std::string_view name) const;
    // The position a member id or a standard id denotes, or Failure 438.
    MemberIndex memberById(DispId id) const {
        const auto position = static_cast<std::uint32_t>(id) - std::uint32_t{kFirstMemberId};
        if (position < m_members.size())
            return position;
        return standardMember(id);
    }

    void countWrite(MemberIndex member) { ++m_counts[member]; }
    // Any member by name; one the table lacks is kept under its name at its first write.
    void countWrite(std::string_view member);
    void changed() const {
        if (m_listener)
            m_listener();
    }
    // Counts the write and, when it changed the shown state, notifies.
    void wrote(MemberIndex member, bool changedShown) {
        countWrite(member);
        if (changedShown)
            changed();
    }
    void wrote(std::string_view member, bool changedShown) {
        countWrite(member);
        if (changedShown)
            changed();
    }

    // Position of name in names (ASCII letters), without regard to case; kNoMember when absent.
    static MemberIndex findMember(std::span<const std::string_view> names, std::string_view name);

private:
    static constexpr DispId kFirstMemberId = 0x40000000;
    MemberIndex standardMember(DispId id) const;

    std::span<const std::string_view> m_members;
    std::vector<int> m_counts; // per member of m_members
    // Members outside the table (components name theirs as they write them).
    std::vector<std::pair<std::string, int>> m_otherCounts;
    std::function<void()> m_listener;
};

// A number for the scriptable view: whole values print without a fraction ("4920", not
// "4920.0").
nlohmann::json jsonNumber(double value);
// A 32-bit float (twips) for the scriptable view, with the digits the float really has
// ("1530.3", not "1530.300048828125").
nlohmann::json jsonSingle(float value);

} // namespace rotavist::platform
