// The module's own name: the file name of the module that holds the control, without
// directory and extension. The layout file, the pictures and a process variable are named
// from it.
#pragma once

#include "rotavist/core/services/module_context.h"

#include <string>

namespace rotavist {

// "Rotavist" for ...\Rotavist.ocx. A failure is reported ("HoleOCXNamen") and gives the
// empty text.
std::string HoleOCXNamen(ModuleContext& context);

} // namespace rotavist
