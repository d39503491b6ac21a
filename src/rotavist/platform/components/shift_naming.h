// The one name people read for a shift, wherever they read it (the shift selection's labels,
// exports, reports, the journal): its day and times, led by its key's caption where it is one
// of the current shifts, e.g. "0 · 22.12.2026 06:00–14:00" or "21.12.2026 22:00–06:00".
#pragma once

#include <string>
#include <string_view>

namespace rotavist::platform {

// keyCaption empty for an archived shift; start and end "hh:mm", both empty when unknown.
std::string shiftName(std::string_view keyCaption, std::string_view day, std::string_view start,
                      std::string_view end);

// The caption a current shift's key has unless the control gives it another: "0" the running
// shift, "-1" the one before, ...
std::string defaultKeyCaption(int key);

} // namespace rotavist::platform
