#include "rotavist/core/control/child_handle.h"

#include <utility>

namespace rotavist {

const std::vector<Value> ChildHandle::kNoArguments;

ChildHandle::ChildHandle(std::shared_ptr<AutomationObject> object) : m_object(std::move(object)) {
    if (!m_object)
        return;
    for (std::size_t i = 0; i < kMembers; ++i)
        m_ids[i] = m_object->idOfName(kNames[i]);
}

} // namespace rotavist
