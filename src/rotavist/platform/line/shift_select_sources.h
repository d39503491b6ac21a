// Where a line's shift selection finds its sheets: the line's data folder and the archive folder
// the control names, or, on the plant's broker, the sheets the broker holds.
#pragma once

#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/line/held_shift_times.h"
#include "rotavist/platform/line/line_platform.h"

namespace rotavist::platform {

// The platform must outlive the sources.
ShiftSelectSources fileShiftSelectSources(LinePlatform& platform);
// The platform and the held times (with their connection) must outlive the sources.
ShiftSelectSources brokerShiftSelectSources(LinePlatform& platform, const HeldShiftTimes& held,
                                            const BrokerSettings& settings);

} // namespace rotavist::platform
