// A machine's topic, the name its sheets start with, as the line's Kavrin.ini gives it: for the
// commands and the shift selection, which read sheets outside the control.
#pragma once

#include "rotavist/platform/line/line_platform.h"

#include <string>

namespace rotavist::platform {

// Entry Topic of the machine's section; empty when there is none. Throws Failure when the file
// cannot be read.
std::string machineTopic(LinePlatform& platform, const std::string& machine);

} // namespace rotavist::platform
