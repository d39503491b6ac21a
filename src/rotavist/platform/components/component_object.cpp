/*
 * Turns access by dispatch id into access by name, so that a derived component implements its
 * members only in the ByName methods. Each of get, put and call looks the id up in the member
 * table and leaves an unknown id to AutomationObject.
 */
#include "rotavist/platform/components/component_object.h"

#include "rotavist/core/base/failure.h"

namespace rotavist::platform {

// The result points into the table given to the constructor. The object holds only a span of it,
// so the table must outlive the object.
const DispatchMember* ComponentObject::find(DispId id) const {
    for (const auto& member : m_members)
        if (member.id == id)
            return &member;
    return nullptr;
}

Value ComponentObject::get(DispId id, const std::vector<Value>& index) {
    if (const DispatchMember* member = find(id))
        return getByName(member->name, index);
    return AutomationObject::get(id, index);
}

void ComponentObject::put(DispId id, const Value& value, const std::vector<Value>& index) {
    if (const DispatchMember* member = find(id))
        return putByName(member->name, value, index);
    AutomationObject::put(id, value, index);
}

Value ComponentObject::call(DispId id, std::vector<Value>& args) {
    if (const DispatchMember* member = find(id))
        return callByName(member->name, args);
    return AutomationObject::call(id, args);
}

void ComponentObject::raise(std::string_view event, std::vector<Value>& args) {
    // An event that has no handler bound is dropped silently.
    if (m_events.raise)
        m_events.raise(event, args);
}

void requireArguments(std::string_view member, const std::vector<Value>& args, std::size_t count) {
    if (args.size() != count)
        throw Failure(err::kWrongArguments,
                      "Wrong number of arguments or invalid property assignment (" +
                          std::string(member) + " takes " + std::to_string(count) + ", got " +
                          std::to_string(args.size()) + ")");
}

} // namespace rotavist::platform
