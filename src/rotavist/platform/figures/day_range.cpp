/*
 * Turns the words a person types for a day or a span of days into calendar days. The parsers are
 * given today instead of reading the clock, so only localToday depends on the time zone.
 */
#include "rotavist/platform/figures/day_range.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace rotavist::platform {

namespace {

constexpr int kMostDays = 3660;

} // namespace

Day localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Day addDays(Day day, int days) {
    using namespace std::chrono;
    // Going through a count of days settles month ends and leap years: 2024-03-01 less one day is
    // 2024-02-29.
    const sys_days moved = sys_days(year_month_day(year(day.year), month(unsigned(day.month)),
                                                   std::chrono::day(unsigned(day.day)))) +
                           std::chrono::days(days);
    const year_month_day result(moved);
    return {int(result.year()), int(unsigned(result.month())), int(unsigned(result.day()))};
}

Day chosenDay(const std::string& text, const std::string& what, Day today) {
    if (text == "today")
        return today;
    if (text == "yesterday")
        return addDays(today, -1);
    try {
        return parseDay(text, what);
    } catch (const ShiftChoiceError&) {
        throw ShiftChoiceError(what + " '" + text +
                               "' is no day: write YYYY-MM-DD, today or yesterday");
    }
}

DayRange lastDays(const std::string& text, Day today) {
    int days = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, days);
    // The number must end right before a final 'd': "7d" passes, "7" and "7dd" do not. The error
    // is tested first, so an empty text is refused before end - 1 is formed.
    if (error != std::errc() || rest != end - 1 || *rest != 'd' || days < 1 || days > kMostDays)
        throw ShiftChoiceError("--last '" + text + "': write a count of days, 1d to " +
                               std::to_string(kMostDays) + "d");
    // Today counts as one of the days, so "1d" is today alone and "7d" starts six days back.
    return {addDays(today, 1 - days), today};
}

} // namespace rotavist::platform
