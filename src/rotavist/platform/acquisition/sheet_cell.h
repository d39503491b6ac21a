// What an unquoted field of a sheet holds: empty, a number ("." decimal), a time "hh:mm:ss"
// (hours may pass 24), a date "YYYY-MM-DD" or a date-time "YYYY-MM-DD hh:mm:ss" (all three
// date/time values in days since 1899-12-30), or else the text as written.
#pragma once

#include "rotavist/core/base/value.h"

#include <string_view>

namespace rotavist::platform {

// Blanks around the field do not count. Never throws: what is no number, time or date is text.
Value sheetCellValue(std::string_view field);

} // namespace rotavist::platform
