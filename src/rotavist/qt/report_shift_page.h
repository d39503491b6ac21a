// The page of one shift: its heading (line, machine, shift, date, times with the end's date
// for a night shift, time zone), the table of its rows with durations and shares, a bar chart
// of the shares, the total and the summary figure; the panel's picture only when asked for.
#pragma once

#include "rotavist/platform/figures/shift_sheets.h"
#include "rotavist/qt/report_canvas.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace rotavist::qt {

class RotavistWidget;

// What one page shows.
struct ReportPage {
    std::string lineName; // line.json's "name"; empty for none
    std::int16_t machine = 0;
    std::string designation;
    platform::ReadShift shift; // its "shift" the key "1".."8" or the archive text DDMMYYSS
};

// The machine as the heading shows it, "M1 (1)".
QString machineText(const ReportPage& page);

// When the shift starts and ends in the machine's local time; none without date and times.
struct ShiftSpan {
    QDateTime start;
    QDateTime end; // the next day's for a shift over midnight
};
std::optional<ShiftSpan> shiftSpan(const ShiftFigures& figures);

// "22:00 – 06:00 (23.12.2026)" for a night shift, "06:00 – 14:00" else; none's text without.
QString timesText(const ShiftFigures& figures, const QString& none);

void drawShiftPage(ReportCanvas& canvas, const ReportPage& page, RotavistWidget* panel);

} // namespace rotavist::qt
