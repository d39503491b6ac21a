/*
 * Turns one field's text into a typed value by trying strict parsers in turn: number, then time,
 * then date with an optional time. Each parser must match the whole text and answers nullopt
 * otherwise, so a near miss falls through to the next and finally stays text. No input text
 * satisfies two of them, since a time needs colons and a date needs dashes between its digits.
 * Nothing is kept between calls.
 */
#include "rotavist/platform/acquisition/sheet_cell.h"

#include "rotavist/core/base/ascii.h"

#include "rotavist/core/base/date_serial.h"
#include "rotavist/core/base/failure.h"

#include <charconv>
#include <optional>
#include <string>

namespace rotavist::platform {

namespace {

// Six hour digits allow up to 999999 hours, within the nine digits that digits() accepts.
constexpr std::size_t kLongestHours = 6;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a text of 1 to 9 digits and nothing else.
std::optional<int> digits(std::string_view text) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// [sign] digits [. digits] [e [sign] digits], with a digit before or after the point.
std::optional<double> number(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    std::size_t mantissaDigits = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        ++mantissaDigits;
    }
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && isDigit(text[at]); ++at) {
            ++mantissaDigits;
        }
    }
    // Also turns away empty text, which text.front() further down relies on.
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        const std::size_t exponentStart = at;
        for (; at < text.size() && isDigit(text[at]); ++at) {
        }
        if (at == exponentStart) {
            return std::nullopt;
        }
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    // from_chars takes no "+" and, unlike strtod, ignores the process locale.
    const std::string_view plain = text.front() == '+' ? text.substr(1) : text;
    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // An exponent such as that of "1e999" passes the scan but fails here, so the field ends up as
    // text.
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
        return std::nullopt; // beyond what a double holds
    }
    return value;
}

struct Time {
    int hours;
    int minutes;
    int seconds;
};

// h[h...]:mm:ss with minutes and seconds below 60.
std::optional<Time> time(std::string_view text, std::size_t longestHours) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon > longestHours || text.size() != colon + 6 ||
        text[colon + 3] != ':') {
        return std::nullopt;
    }
    const auto hours = digits(text.substr(0, colon));
    const auto minutes = digits(text.substr(colon + 1, 2));
    const auto seconds = digits(text.substr(colon + 4, 2));
    if (!hours || !minutes || !seconds || *minutes > 59 || *seconds > 59) {
        return std::nullopt;
    }
    return Time{*hours, *minutes, *seconds};
}

struct Date {
    int year;
    int month;
    int day;
};

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; date() tests it before calling. February has
// 29 days in 2024 and 2000, but 28 in 1900.
int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// YYYY-MM-DD naming a day of the calendar.
std::optional<Date> date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto year = digits(text.substr(0, 4));
    const auto month = digits(text.substr(5, 2));
    const auto day = digits(text.substr(8, 2));
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 ||
        *day > daysInMonth(*year, *month)) {
        return std::nullopt;
    }
    return Date{*year, *month, *day};
}

// Text shorter than ten characters passes through substr whole and is refused by date() for its
// size.
std::optional<Value> dateValue(std::string_view text) {
    const auto day = date(text.substr(0, 10));
    if (!day) {
        return std::nullopt;
    }
    Time clock{0, 0, 0};
    if (text.size() > 10) {
        // Exactly one blank may part date and time. The hour may have one digit, but unlike a lone
        // time it must stay below 24: "2024-03-01 24:00:00" is text.
        const auto parsed = text[10] == ' ' ? time(text.substr(11), 2) : std::nullopt;
        if (!parsed || parsed->hours > 23) {
            return std::nullopt;
        }
        clock = *parsed;
    }
    try {
        return Value::date(Value::dateSerial(day->year, day->month, day->day, clock.hours,
                                             clock.minutes, clock.seconds));
    } catch (const Failure&) {
        return std::nullopt; // a year the date values do not reach
    }
}

} // namespace

Value sheetCellValue(std::string_view field) {
    const std::string_view text = ascii::trimSpacesAndTabs(field);
    if (text.empty()) {
        return Value();
    }
    if (const auto value = number(text)) {
        return Value(*value);
    }
    if (const auto clock = time(text, kLongestHours)) {
        // Computed in double, as 999999 hours in seconds would overflow a 32-bit int. "36:30:00"
        // gives 131400 seconds, about 1.52 days.
        const double seconds = clock->hours * 3600.0 + clock->minutes * 60.0 + clock->seconds;
        return Value::date(seconds / date_serial::kSecondsPerDay);
    }
    if (auto value = dateValue(text)) {
        return std::move(*value);
    }
    // Takes the untrimmed field, so blanks around plain text survive.
    return Value(std::string(field));
}

} // namespace rotavist::platform
