// A machine's topic, the name its sheets start with, as the line's Kavrin.ini gives it: for the
// commands and the shift selection, which read sheets outside the control.
#pragma once

#include "rotavist/platform/line/line_platform.h"

#include <map>
#include <string>

namespace rotavist::platform {

// Entry Topic of the machine's section; empty when there is none. Throws Failure when the file
// cannot be read.
std::string machineTopic(LinePlatform& platform, const std::string& machine);

// The Topic of each machine of the line (1 to "parameter<.maschinenanzahl>" of its own
// variables) by its designation in lower case, which names its archived sheets ("dM1_..."):
// for a publisher, which reads no sheet through the control. Machines without a designation or
// Topic are left out. Throws Failure when Kavrin.ini cannot be read.
std::map<std::string, std::string> machineTopicsByDesignation(LinePlatform& platform);

} // namespace rotavist::platform
