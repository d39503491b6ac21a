// The date and times of a shift as its sheet holds them (B7, B8, C8), for the shift selection
// to label its entries, and the source part of a machine's current shift sheets.
#pragma once

#include "rotavist/platform/acquisition/sheet.h"
#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/line/line_platform.h"

#include <string>

namespace rotavist::platform {

// Throws Failure (53, 75, 5 from reading the sheet; 13 when B7 holds no date or B8/C8 no
// time).
ShiftTimes readShiftTimes(const std::string& path);
// The same of a sheet already read; throws Failure 13.
ShiftTimes shiftTimesOf(const Sheet& sheet);

// "<topic>_<shift>d", the topic from section "M0<machine>" of Kavrin.ini; throws Failure 5 when
// the machine has no topic.
std::string currentShiftSourcePart(LinePlatform& platform, int machine, int shift);

} // namespace rotavist::platform
