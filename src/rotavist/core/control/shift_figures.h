// A shift's figures as the display shows them, worked out from the ranges its two
// data-acquisition objects deliver, with the display's own rules: the record's shape test, the
// rows without time left out, the total, the summary figure and the date and times.
#pragma once

#include "rotavist/core/base/value.h"

#include <optional>
#include <string>
#include <vector>

namespace rotavist {

struct ShiftFiguresRow {
    int row = 0;                        // display row 1..8
    std::string caption;                // the caption's text
    Value duration;                     // the duration cell (days)
    std::string durationText;           // as the row shows it, hh:mm:ss
    double seconds = 0;                 // the whole duration, days included
    std::optional<double> sharePercent; // of the total; none when the total is 0
};

struct ShiftFigures {
    // The production record could not be read or has not the record's shape: the display
    // hides every value then, and there are no rows.
    bool recordFaulty = false;
    std::vector<ShiftFiguresRow> rows; // the rows the display shows, in order
    double totalSeconds = 0;
    std::string totalText; // hh:mm:ss
    bool totalShown = false;
    Value summary;           // the summary cell
    std::string summaryText; // its text, also when the display hides it
    bool summaryShown = false;
    // The shift's date and its start and end; none where the display shows "none".
    std::optional<double> date;
    std::optional<double> start;
    std::optional<double> end;
};

// record, date and times are what ReadRange delivered for the production record and the
// shift data's ranges 0 and 1 (empty when the read failed). decimalPoint is the host's.
// Never throws but for lack of memory.
ShiftFigures shiftFigures(const Value& record, const Value& date, const Value& times,
                          char decimalPoint);

} // namespace rotavist
