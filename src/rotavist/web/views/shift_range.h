// The shifts of a range of days, as the trend and the downloads take them: `from` and `to`
// (YYYY-MM-DD, both included; by default the last 14 days) read off the query.
#pragma once

#include "rotavist/platform/figures/shift_export.h"
#include "rotavist/web/views/served_line.h"
#include "rotavist/web/views/site_target.h"

namespace rotavist::web {

struct ShiftRange {
    platform::Day from;
    platform::Day to;
};

// Days a range covers at most: every sheet of it is read while the request waits.
inline constexpr int kMaxRangeDays = 400;
inline constexpr int kDefaultRangeDays = 14;

// Throws BadRequest for a malformed day, days out of order or a range too long.
ShiftRange shiftRange(const SiteTarget& target);

// The machine's archived shifts of the range, and with current ones its current shifts
// whose day lies in it (a shift also archived taken once, archived). Throws BadRequest for a
// machine the line's configuration does not know.
platform::GatheredShifts gatherRange(ServedLine& line, int machine, const ShiftRange& range,
                                     bool withCurrent);

// "YYYY-MM-DD".
std::string dayText(const platform::Day& day);

} // namespace rotavist::web
