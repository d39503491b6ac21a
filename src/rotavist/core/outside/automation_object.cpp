/*
 * Gives late-bound objects their default answers: an implementation overrides the members it has,
 * and the rest end in throwMemberMissing, with the id or name they were called by.
 */
#include "rotavist/core/outside/automation_object.h"

#include "rotavist/core/base/failure.h"

namespace rotavist {

void throwMemberMissing(std::string_view member) {
    throw Failure(err::kMemberMissing,
                  standardDescription(err::kMemberMissing) + " (" + std::string(member) + ")");
}

Value AutomationObject::get(DispId id, const std::vector<Value>&) {
    // The id appears in decimal, so 0x68030004 reads 1745027076. No return is needed after a
    // noreturn call.
    throwMemberMissing("dispatch id " + std::to_string(id));
}
void AutomationObject::put(DispId id, const Value&, const std::vector<Value>&) {
    throwMemberMissing("dispatch id " + std::to_string(id));
}
Value AutomationObject::call(DispId id, std::vector<Value>&) {
    throwMemberMissing("dispatch id " + std::to_string(id));
}
Value AutomationObject::getByName(std::string_view name, const std::vector<Value>&) {
    throwMemberMissing(name);
}
void AutomationObject::putByName(std::string_view name, const Value&, const std::vector<Value>&) {
    throwMemberMissing(name);
}
Value AutomationObject::callByName(std::string_view name, std::vector<Value>&) {
    throwMemberMissing(name);
}
// Matches the defaults above: no id is offered, since calls by id would fail.
std::optional<DispId> AutomationObject::idOfName(std::string_view) const {
    return std::nullopt;
}

} // namespace rotavist
