// Which shifts an export or a report covers, and gathering them: one current shift, one
// archived shift, or every archived shift between two days. What cannot be read is left out
// and named.
#pragma once

#include "rotavist/platform/figures/export_fields.h"
#include "rotavist/platform/figures/shift_sheets.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rotavist::platform {

struct ShiftChoice {
    enum class Kind { Current, Archive, Archived };
    Kind kind = Kind::Current;
    int key = 1;             // Current
    std::string selection;   // Archive: DDMMYYSS
    std::optional<Day> from; // Archived: first day, included
    std::optional<Day> to;   // Archived: last day, included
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

// Throws ShiftChoiceError for a choice that names no shift (days out of order included).
GatheredShifts gatherShifts(ShiftSheets& sheets, const ShiftChoice& choice,
                            const ShiftProgress& progress = {});

} // namespace rotavist::platform
