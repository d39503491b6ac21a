// A late-bound object: every outside component and visual object is reached through this,
// by dispatch id or by member name (names match without regard to case), as the host does.
#pragma once

#include "rotavist/core/base/value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rotavist {

using DispId = std::int32_t;

class AutomationObject {
public:
    virtual ~AutomationObject() = default;

    // The object's type name, e.g. "Label", "VWSIndex".
    virtual std::string typeName() const = 0;

    // Members by dispatch id. `index` carries the arguments of an indexed property. Each throws
    // Failure 438 when the object lacks the member, or the failure the member raises.
    virtual Value get(DispId id, const std::vector<Value>& index = {});
    virtual void put(DispId id, const Value& value, const std::vector<Value>& index = {});
    virtual Value call(DispId id, std::vector<Value>& args);

    // Members by name; the same failures.
    virtual Value getByName(std::string_view name, const std::vector<Value>& index = {});
    virtual void putByName(std::string_view name, const Value& value,
                           const std::vector<Value>& index = {});
    virtual Value callByName(std::string_view name, std::vector<Value>& args);

    // The dispatch id the object answers a member by, as the host's name look-up gives it, so
    // that a caller can look a name up once and call by id from then on; nullopt where the
    // object answers the name by name only, a member it lacks included (calls by name then
    // fail as ever). Never throws.
    virtual std::optional<DispId> idOfName(std::string_view name) const;
};

// Failure 438 naming the member, for implementations.
[[noreturn]] void throwMemberMissing(std::string_view member);

} // namespace rotavist
