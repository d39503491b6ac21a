// Which shifts an export or a report covers, and gathering them: current shifts, one archived
// shift, every archived shift between two days, or these together. A shift that is both current
// and archived is taken once, archived: that copy is final. What cannot be read is left out and
// named.
#pragma once

#include "rotavist/platform/figures/export_fields.h"
#include "rotavist/platform/figures/shift_sheets.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rotavist::platform {

struct ShiftChoice {
    std::vector<int> keys;   // current shifts by key, in this order
    std::string selection;   // an archived shift, DDMMYYSS; empty for none
    bool archived = false;   // every archived shift between from and to
    std::optional<Day> from; // first day, included
    std::optional<Day> to;   // last day, included
};

struct GatheredShifts {
    MachineShifts shifts;
    std::vector<std::string> skipped; // one line per shift or file left out, and why
    // Why nothing was gathered, when nothing was: for a range of days, the range the
    // machine's archive holds.
    std::string nothingBecause;
};

// Called after each shift read with the count done and the count to do.
using ShiftProgress = std::function<void(std::size_t done, std::size_t total)>;

// Current shifts first, then archived ones newest first. Throws ShiftChoiceError for a choice
// that names no shift (days out of order included).
GatheredShifts gatherShifts(ShiftSheets& sheets, const ShiftChoice& choice,
                            const ShiftProgress& progress = {});

} // namespace rotavist::platform
