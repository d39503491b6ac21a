/*
 * Reads a shift's date and its start and end times from fixed cells of its sheet, and builds the
 * source part that names a machine's current shift sheet. Cell kinds are checked before any
 * conversion, so a text that merely looks like a date or time is refused with a Failure naming the
 * cell.
 */
#include "rotavist/platform/line/shift_sheet_times.h"

#include "rotavist/core/base/date_serial.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/shift_record.h"
#include "rotavist/core/control/source_part.h"
#include "rotavist/platform/acquisition/sheet.h"
#include "rotavist/platform/line/machine_topic.h"

#include <cmath>
#include <cstdio>

namespace rotavist::platform {

namespace {

// A time of day "hh:mm" from a date value or a fraction of a day; times past 24 h wrap.
std::string timeOfDay(const Value& cell, const char* where) {
    if (cell.kind() != Value::Kind::Date && cell.kind() != Value::Kind::Double &&
        cell.kind() != Value::Kind::Int16 && cell.kind() != Value::Kind::Int32)
        throw Failure(err::kTypeMismatch, std::string(where) + " holds no time");
    const double days = cell.toDouble();
    // Only the fraction of the day counts: 1.25 leaves 0.25, which is 21600 seconds or "06:00".
    auto seconds =
        static_cast<long>(std::lround((days - std::floor(days)) * date_serial::kSecondsPerDay));
    // Rounding can reach a full day, as 0.999999 does with 86400 seconds; the remainder makes that
    // "00:00" instead of "24:00".
    seconds %= static_cast<long>(date_serial::kSecondsPerDay);
    char text[16];
    // Seconds are cut off, not rounded: 21659 is still "06:00".
    std::snprintf(text, sizeof text, "%02ld:%02ld", seconds / 3600, seconds / 60 % 60);
    return text;
}

} // namespace

ShiftTimes readShiftTimes(const std::string& path) {
    return shiftTimesOf(Sheet::load(path));
}

ShiftTimes shiftTimesOf(const Sheet& sheet) {
    // Columns count from 1, so 2 is B and 3 is C.
    const Value date = sheet.cell(2, record::kDateSheetRow);
    if (date.kind() != Value::Kind::Date)
        throw Failure(err::kTypeMismatch, "B7 holds no date");
    const DateParts parts = Value::splitDate(date.toDouble());
    ShiftTimes times;
    times.year = parts.year;
    times.month = parts.month;
    times.day = parts.day;
    times.start = timeOfDay(sheet.cell(2, record::kTimesSheetRow), "B8");
    times.end = timeOfDay(sheet.cell(3, record::kTimesSheetRow), "C8");
    return times;
}

std::string currentShiftSourcePart(LinePlatform& platform, int machine, int shift) {
    // An empty topic would give a source part without a machine, so it is refused.
    const std::string topic = machineTopic(platform, std::to_string(machine));
    if (topic.empty())
        throw Failure(err::kInvalidProcedureCall,
                      "Machine " + std::to_string(machine) + " has no topic");
    return record::currentSourcePart(topic, std::to_string(shift));
}

} // namespace rotavist::platform
