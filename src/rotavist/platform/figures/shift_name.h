// A read shift's one name (components/shift_naming.h: "-1 · 21.12.2026 22:00–06:00", its key
// caption the key's own by design), its key or archive text, and what tells the same shift
// apart when it is both current and archived.
#pragma once

#include "rotavist/platform/figures/shift_sheets.h"

#include <optional>
#include <string>
#include <tuple>

namespace rotavist::platform {

// The name from the parts a caller knows: a key for a current shift (none for an archived one),
// the shift's date and times (none where unknown), and a text for an archived shift without a
// date.
std::string shiftName(std::optional<int> key, const std::optional<double>& date,
                      const std::optional<double>& start, const std::optional<double>& end,
                      const std::string& undated);
std::string shiftName(const ReadShift& shift);

// The key number of a current shift, none for an archived one.
std::optional<int> shiftKey(const ReadShift& shift);
// The archive text DDMMYYSS of an archived shift, none for a current one.
std::optional<std::string> archiveText(const ReadShift& shift);

// "DD.MM.YYYY", as the header and the names show a day.
std::string shownDay(double serial);
// "hh:mm".
std::string shownTime(double serial);

// The date and start minute that make a shift the same shift, current or archived; none for a
// shift without them.
using ShiftIdentity = std::tuple<long long, long long>;
std::optional<ShiftIdentity> shiftIdentity(const ReadShift& shift);

} // namespace rotavist::platform
