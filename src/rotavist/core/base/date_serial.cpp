/*
 * Converts date values to calendar parts and back by way of a whole number of days. splitDate lets
 * splitSerial check the range and separate the day from the seconds, then civilFromDays finds the
 * year, month and day; dateSerial first normalises the month and the time, then counts days with
 * daysFromCivil. The two calendar routines count from 1970-01-01, so kUnixEpoch is added or
 * subtracted wherever they meet a date value.
 */
#include "rotavist/core/base/date_serial.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/base/value.h"

#include <cmath>

namespace rotavist {

namespace {

constexpr std::int64_t kFirstDay = -657434; // 1 January 100
constexpr std::int64_t kLastDay = 2958465;  // 31 December 9999
constexpr std::int64_t kUnixEpoch = 25569;  // the date value of 1970-01-01

void civilFromDays(std::int64_t z, DateParts& p) {
    // Moves day 0 to 1 March of year 0, so a leap day falls at the end of a counted year. Eras are
    // 400 years of 146097 days. For z = 0 the era is 4, yoe 369, doy 306 and mp 10, which gives 1
    // January 1970.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    p.year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    p.month = static_cast<int>(m);
    p.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
}

// Rounds toward negative infinity where plain division rounds toward zero: floorDiv(-1, 12) is -1,
// so borrowed months and seconds leave a remainder that is not negative.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

namespace date_serial {

std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // January and February belong to the preceding March-based year, matching the correction
    // civilFromDays makes to the year.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::int64_t splitSerial(double serial, std::int64_t& seconds) {
    if (!std::isfinite(serial)) {
        throw standardFailure(err::kOverflow);
    }
    const double whole = std::trunc(serial);
    // The range check comes before the cast to an integer, which would be undefined for a double
    // too large for 64 bits.
    if (whole < static_cast<double>(kFirstDay) || whole > static_cast<double>(kLastDay)) {
        throw standardFailure(err::kOverflow);
    }
    // The time of a negative value is its absolute fraction: -1.75 is 29 December 1899 18:00.
    seconds = std::llround(std::fabs(serial - whole) * kSecondsPerDay);
    auto day = static_cast<std::int64_t>(whole);
    if (seconds >= kSecondsPerDay) {
        // Unverified: a time that rounds up to midnight belongs to the next calendar day.
        seconds -= kSecondsPerDay;
        ++day;
        // Checked again because rounding can carry past the end: 2958465.999999 passes the first
        // check but rounds up to the day after the last.
        if (day > kLastDay) {
            throw standardFailure(err::kOverflow);
        }
    }
    return day;
}

int secondOfDay(double serial) {
    std::int64_t seconds = 0;
    splitSerial(serial, seconds);
    return static_cast<int>(seconds);
}

} // namespace date_serial

using date_serial::daysFromCivil;
using date_serial::splitSerial;

DateParts Value::splitDate(double serial) {
    std::int64_t seconds = 0;
    const std::int64_t day = splitSerial(serial, seconds);
    DateParts p;
    civilFromDays(day - kUnixEpoch, p);
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    return p;
}

double Value::dateSerial(int year, int month, int day, int hour, int minute, int second) {
    using date_serial::kSecondsPerDay;
    // Months, days and times beyond their range carry over, as the platform's date functions do.
    const std::int64_t months = std::int64_t{year} * 12 + (month - 1);
    // Month 0 of 2024 gives 24287 months, hence year 2023 and month 12.
    const std::int64_t y = floorDiv(months, 12);
    const std::int64_t m = months - y * 12 + 1;
    // A coarse bound only; year 10000 passes because day 0 of its January is still 31 December
    // 9999. The exact check follows on the day count.
    if (y < 0 || y > 10000) {
        throw standardFailure(err::kOverflow);
    }
    const std::int64_t seconds =
        std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + std::int64_t{second};
    const std::int64_t days = daysFromCivil(y, m, 1) + kUnixEpoch + (std::int64_t{day} - 1) +
                              floorDiv(seconds, kSecondsPerDay);
    if (days < kFirstDay || days > kLastDay) {
        throw standardFailure(err::kOverflow);
    }
    // The remainder is never negative: -1 second becomes 86399 seconds of the day before.
    const double time =
        static_cast<double>(seconds - floorDiv(seconds, kSecondsPerDay) * kSecondsPerDay) /
        kSecondsPerDay;
    // Before day 0 the time of day counts away from zero, as splitDate reads it.
    return days < 0 ? static_cast<double>(days) - time : static_cast<double>(days) + time;
}

} // namespace rotavist
