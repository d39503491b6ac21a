/*
 * Works out a shift's figures from three ranges that were already read, without touching any
 * display object. Each range passes a shape test before its cells are used. Conversions are then
 * caught in small steps, so a bad cell costs its own figure or text rather than the whole result.
 * The total is summed before the rows are built, because each row's share is divided by it.
 */
#include "rotavist/core/control/shift_figures.h"

#include "rotavist/core/base/date_serial.h"
#include "rotavist/core/control/range_shape.h"
#include "rotavist/core/control/shift_record.h"

#include <cmath>
#include <exception>

namespace rotavist {

namespace {

// The display's shape test; a value that holds no array fails it as the display's does.
bool wellFormed(const Value& range, int lastColumn, int lastRow) {
    try {
        return record::hasShape(range, lastColumn, lastRow);
    } catch (const std::exception&) {
        return false;
    }
}

// A failing test counts as true, as the procedure convention goes on with what it governs.
bool withoutTime(const Value& duration) {
    try {
        return duration.compareWith(0) == 0 || duration.isEmpty();
    } catch (const std::exception&) {
        return true;
    }
}

std::optional<double> dateValue(const Value& cell) {
    try {
        const double serial = cell.toDouble();
        Value::splitDate(serial); // the display cannot format a date outside the calendar
        return serial;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A text that cannot be made comes back empty, so the caller cannot tell it from a cell whose text
// is empty.
template <class Make> std::string textOr(Make make) {
    try {
        return make();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

ShiftFigures shiftFigures(const Value& record, const Value& date, const Value& times,
                          char decimalPoint) {
    using namespace record;
    ShiftFigures figures;
    if (wellFormed(date, 0, 0))
        figures.date = dateValue(date.at(0, 0));
    if (wellFormed(times, 1, 0)) {
        figures.start = dateValue(times.at(0, 0));
        figures.end = dateValue(times.at(1, 0));
        // The display writes start and end as one caption, so one unusable time discards both.
        if (!figures.start || !figures.end)
            figures.start = figures.end = std::nullopt;
    }
    // Date and times are filled in before this return and so survive a faulty record.
    if (!wellFormed(record, kLastColumn, kLastRow)) {
        figures.recordFaulty = true;
        return figures;
    }

    Value total;
    try {
        Value sum = record.at(kDurationColumn, 0);
        // Row 0 seeds the sum. A cell that cannot be added drops the partial sum too, so a total
        // of only some rows is never passed on.
        for (int r = 1; r < kRows; ++r)
            sum = sum + record.at(kDurationColumn, r);
        total = std::move(sum);
    } catch (const std::exception&) {
        total = Value();
    }
    figures.totalText = textOr([&] { return total.format(kDurationFormat, decimalPoint); });
    try {
        figures.totalShown = total.compareWith(0) != 0;
        // Durations are fractions of a day: 0.25 becomes 21600 seconds. Rounding removes the
        // floating-point remainder.
        figures.totalSeconds = std::round(total.toDouble() * date_serial::kSecondsPerDay);
    } catch (const std::exception&) {
        figures.totalShown = false;
    }

    for (int r = 0; r < kRows; ++r) {
        const Value& duration = record.at(kDurationColumn, r);
        if (withoutTime(duration))
            continue;
        ShiftFiguresRow row;
        // The number is the display position, not the index in the list: with record row 1 left
        // out, the rows run 1, 3, 4.
        row.row = r + 1;
        row.caption = textOr([&] { return record.at(kCaptionColumn, r).toText(decimalPoint); });
        row.duration = duration;
        row.durationText = textOr([&] { return duration.format(kDurationFormat, decimalPoint); });
        try {
            const double days = duration.toDouble();
            // Set before the total is converted, so a total without a number costs the row only
            // its share. A duration of 0.25 in a total of 0.5 gives 50 percent.
            row.seconds = std::round(days * date_serial::kSecondsPerDay);
            const double whole = total.toDouble();
            if (whole != 0)
                row.sharePercent = 100.0 * days / whole;
        } catch (const std::exception&) {
        }
        figures.rows.push_back(std::move(row));
    }

    figures.summary = record.at(kSummaryColumn, kSummaryRow);
    figures.summaryText = textOr([&] { return figures.summary.toText(decimalPoint); });
    try {
        figures.summaryShown = figures.summary.compareWith(0) != 0;
    } catch (const std::exception&) {
        figures.summaryShown = true; // a text that is no number is shown as it is
    }
    return figures;
}

} // namespace rotavist
