// Where a line's shift selection finds its sheets: it asks the line's one kind of sheet source.
#pragma once

#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/line/line_platform.h"

namespace rotavist::platform {

// The platform must outlive the sources; they ask whichever kind it serves at the time.
ShiftSelectSources shiftSelectSources(LinePlatform& platform);

} // namespace rotavist::platform
