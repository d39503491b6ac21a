// Determines the screen-resolution class the HMI runs at and the ratios by which a layout
// made for one design width is scaled, and keeps them in the module's resolution state.
#pragma once

#include "rotavist/core/services/module_context.h"

#include <cstdint>

namespace rotavist {

// The process variables it reads: the screen width in pixels, and the Arabic flag.
inline constexpr const char* kAufloesungVariable = "parameter<.aufloesung>";
inline constexpr const char* kArabischVariable = "Ch-1.param_client<.arabisch>";

// Sets the resolution state for the design width (the control passes 1280). Every failing
// step is reported ("HoleAufloesung") and leaves its field as it was; a design width other
// than 800, 1024 or 1280 has no design height, so the vertical ratio's division fails.
void HoleAufloesung(ModuleContext& context, std::int16_t designWidth);

} // namespace rotavist
