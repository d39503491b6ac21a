// The days an archived choice covers, written as a person would: a day, "today" or "yesterday"
// in the machine's local time, or the last N days up to today.
#pragma once

#include "rotavist/platform/figures/shift_sheets.h"

#include <string>

namespace rotavist::platform {

// Today in the machine's local time zone.
Day localToday();
Day addDays(Day day, int days);

// "YYYY-MM-DD", "today" or "yesterday", counted from today. Throws ShiftChoiceError naming
// `what` for any other text.
Day chosenDay(const std::string& text, const std::string& what, Day today);

struct DayRange {
    Day from;
    Day to;
};

// "Nd" (1 to 3660): the N days that end with today, today included. Throws ShiftChoiceError
// for any other text.
DayRange lastDays(const std::string& text, Day today);

} // namespace rotavist::platform
