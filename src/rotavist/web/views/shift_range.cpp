/*
 * Turns the from and to fields of a query into a checked range of days and gathers a machine's
 * shifts for it. gatherRange takes its range as it is, so shiftRange has to come first. Both pass
 * a ShiftChoiceError on as BadRequest, which leaves the caller one kind of error for a bad choice.
 */
#include "rotavist/web/views/shift_range.h"

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/platform/figures/day_range.h"

#include <chrono>
#include <cstdio>

namespace rotavist::web {
namespace {

// Counts the steps between the days, so 2024-03-01 to 2024-03-14 gives 13. Going through sys_days
// leaves month lengths and leap years to the calendar.
int daysBetween(const platform::Day& from, const platform::Day& to) {
    using namespace std::chrono;
    const auto start = sys_days(year(from.year) / month(static_cast<unsigned>(from.month)) /
                                day(static_cast<unsigned>(from.day)));
    const auto end = sys_days(year(to.year) / month(static_cast<unsigned>(to.month)) /
                              day(static_cast<unsigned>(to.day)));
    return static_cast<int>((end - start).count());
}

} // namespace

std::string dayText(const platform::Day& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

ShiftRange shiftRange(const SiteTarget& target) {
    try {
        const auto to = target.field("to");
        const auto from = target.field("from");
        ShiftRange range;
        // An empty field counts as absent. The end is settled first because the default start is
        // reckoned from it.
        range.to = to && !to->empty() ? platform::parseDay(*to, "to") : platform::localToday();
        // Both ends count, so 14 days up to 2024-03-14 start 13 days earlier, on 2024-03-01.
        range.from = from && !from->empty() ? platform::parseDay(*from, "from")
                                            : platform::addDays(range.to, 1 - kDefaultRangeDays);
        if (range.from > range.to)
            throw BadRequest("from " + dayText(range.from) + " is after to " + dayText(range.to));
        // The difference leaves out one end, hence >=: 399 means 400 days and passes, 400 means
        // 401 and is refused.
        if (daysBetween(range.from, range.to) >= kMaxRangeDays)
            throw BadRequest("a range of at most " + std::to_string(kMaxRangeDays) + " days");
        return range;
    } catch (const platform::ShiftChoiceError& error) {
        throw BadRequest(error.what());
    }
}

platform::GatheredShifts gatherRange(ServedLine& line, int machine, const ShiftRange& range,
                                     bool withCurrent) {
    try {
        platform::ShiftSheets sheets(line.figures().platform(), static_cast<std::int16_t>(machine));
        platform::ShiftChoice choice;
        choice.archived = true;
        choice.from = range.from;
        choice.to = range.to;
        if (withCurrent)
            for (int k = 1; k < child::kArchiveKey; ++k) // as --current takes them
                choice.keys.push_back(k);
        auto gathered = platform::gatherShifts(sheets, choice);
        if (withCurrent) {
            auto& shifts = gathered.shifts.shifts;
            // Current shifts are chosen by key and not by day, so those outside the range are
            // taken out afterwards. A name of one character marks them.
            std::erase_if(shifts, [&](const platform::ReadShift& shift) {
                if (shift.shift.size() != 1)
                    return false; // archived: in the range by its name
                // "YYYY-MM-DD" compare as the days do.
                const std::string day = platform::dayText(shift.figures.date);
                // A current shift without a date cannot be placed in the range and goes too.
                return day.empty() || day < dayText(range.from) || day > dayText(range.to);
            });
        }
        return gathered;
    } catch (const platform::ShiftChoiceError& error) {
        throw BadRequest(error.what());
    }
}

} // namespace rotavist::web
