// The picture loader: loads a picture file named as the path resolver takes it and tells the
// operator when it cannot.
#pragma once

#include "rotavist/core/outside/automation_object.h"
#include "rotavist/core/services/module_context.h"

#include <memory>
#include <string>

namespace rotavist {

// The picture, or null when it cannot be loaded. Reports nothing: a failure shows the message
// "Picture '<resolved path>' can not be loaded !" instead, and no message at all when the
// path resolver itself fails.
std::shared_ptr<AutomationObject> HoleBild(ModuleContext& context, const std::string& name);

} // namespace rotavist
