// The one name of the shift a host's control shows (platform/components/shift_naming.h), from
// its sheet's date and times as the shift selection labels it, for the journal.
#pragma once

#include "rotavist/platform/line/line_host.h"

#include <string>

namespace rotavist::platform {

// Empty where the control is not running or the sheet is no file whose date and times can be
// read (a broker's, a missing one). Never throws but for lack of memory.
std::string shownShiftName(LineHost& host);

} // namespace rotavist::platform
