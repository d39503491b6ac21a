// The calendar arithmetic of date values: days since 30 December 1899 with the time of day as
// the fraction, from 1 January 100 to 31 December 9999 as the platform's date type holds them.
#pragma once

#include <cstdint>

namespace rotavist::date_serial {

inline constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d);

// The day of a date value and, in `seconds`, its time of day rounded to the second. Throws 6
// outside 100-01-01 .. 9999-12-31.
std::int64_t splitSerial(double serial, std::int64_t& seconds);

// The time of day of a date value in seconds, as splitSerial rounds it (and fails).
int secondOfDay(double serial);

} // namespace rotavist::date_serial
