/*
 * Turns the date values and the shift text of a read shift into names and comparable identities. A
 * date value counts days, with the time of day as its fraction; names and identities both round
 * that fraction to whole minutes.
 */
#include "rotavist/platform/figures/shift_name.h"

#include "rotavist/core/base/value.h"
#include "rotavist/platform/components/shift_naming.h"

#include <cmath>
#include <cstdio>

namespace rotavist::platform {

namespace {

constexpr double kMinutesPerDay = 24 * 60;

long long wholeMinutes(double serial) {
    return std::llround(serial * kMinutesPerDay);
}

} // namespace

std::string shownDay(double serial) {
    const DateParts parts = Value::splitDate(serial);
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", parts.day, parts.month, parts.year);
    return text;
}

// 0.99999 of a day rounds to minute 1440, which the remainder turns into 00:00. Adding 1440 lifts
// a negative remainder into 0 to 1439.
std::string shownTime(double serial) {
    // Whole minutes of the day, so 05:59:59.9 stays 06:00.
    const long long minutes = ((wholeMinutes(serial) % 1440) + 1440) % 1440;
    char text[8];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes / 60, minutes % 60);
    return text;
}

std::string shiftName(std::optional<int> key, const std::optional<double>& date,
                      const std::optional<double>& start, const std::optional<double>& end,
                      const std::string& undated) {
    const std::string caption = key ? defaultKeyCaption(*key) : std::string();
    if (!date)
        return key ? caption : undated;
    // The times go in as a pair or not at all.
    return shiftName(caption, shownDay(*date), start && end ? shownTime(*start) : std::string(),
                     start && end ? shownTime(*end) : std::string());
}

std::optional<int> shiftKey(const ReadShift& shift) {
    // Length alone tells the kinds apart: one key digit is current, the eight digits of DDMMYYSS
    // are archived.
    if (shift.shift.size() != 1)
        return std::nullopt;
    return shift.shift[0] - '0';
}

std::optional<std::string> archiveText(const ReadShift& shift) {
    if (shift.shift.size() == 1)
        return std::nullopt;
    return shift.shift;
}

std::string shiftName(const ReadShift& shift) {
    const ShiftFigures& f = shift.figures;
    return shiftName(shiftKey(shift), f.date, f.start, f.end, shift.shift);
}

std::optional<ShiftIdentity> shiftIdentity(const ReadShift& shift) {
    const ShiftFigures& f = shift.figures;
    if (!f.date || !f.start)
        return std::nullopt;
    // Only the fraction of start counts, so 0.25 and 46000.25 both give minute 360.
    return ShiftIdentity{static_cast<long long>(std::floor(*f.date)),
                         wholeMinutes(*f.start - std::floor(*f.start))};
}

} // namespace rotavist::platform
