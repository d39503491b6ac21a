#include "rotavist/core/control/child_slots.h"

#include "rotavist/core/base/failure.h"

#include <string>
#include <utility>

namespace rotavist {

namespace {

std::string displayName(std::string_view name, int index) {
    std::string shown(name);
    if (index != kNoIndex)
        shown += "(" + std::to_string(index) + ")";
    return shown;
}

} // namespace

void ChildSlots::keep(std::string_view name, int index, std::shared_ptr<AutomationObject> object) {
    const int slot = slotOf(index);
    for (const child::ChildName& known : child::kNames)
        if (known.text == name && slot >= 0) {
            m_slots[static_cast<std::size_t>(known.id)][slot] = ChildHandle(std::move(object));
            return;
        }
    throw Failure(err::kInvalidProcedureCall,
                  "The control has no place for the object " + displayName(name, index));
}

void ChildSlots::missing(child::ChildName name, int index) {
    // As the platform answers a statement naming a member the control does not have.
    throwMemberMissing(displayName(name.text, index));
}

} // namespace rotavist
