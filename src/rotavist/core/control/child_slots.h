// The control's child objects, kept in fixed slots by name and array index, so that reaching
// one on the event path is an index and no look-up, each with its members looked up once.
#pragma once

#include "rotavist/core/control/child_handle.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/outside/automation_object.h"
#include "rotavist/core/outside/event_sink.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

namespace rotavist {

class ChildSlots {
public:
    // Keeps a created object under its inventory name, in place of any object kept there
    // before, and looks its members up; throws Failure 5 for a name or index that has no slot.
    void keep(std::string_view name, int index, std::shared_ptr<AutomationObject> object);

    // The object, or Failure 438 naming it ("Zeit(3)") when it was not created.
    const ChildHandle& find(child::ChildName name, int index) const {
        const int slot = slotOf(index);
        if (slot < 0 || !m_slots[static_cast<std::size_t>(name.id)][slot])
            missing(name, index);
        return m_slots[static_cast<std::size_t>(name.id)][slot];
    }

private:
    // Array indexes 0..kMaxIndex, then the slot of an object that is not in an array.
    static constexpr int kSingle = child::kMaxIndex + 1;
    static int slotOf(int index) {
        if (index == kNoIndex)
            return kSingle;
        return index >= 0 && index <= child::kMaxIndex ? index : -1;
    }
    [[noreturn]] static void missing(child::ChildName name, int index);

    std::array<std::array<ChildHandle, kSingle + 1>, child::kChildNames> m_slots;
};

} // namespace rotavist
