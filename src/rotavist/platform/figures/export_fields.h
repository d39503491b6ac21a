// The long form of an export: one record per shown row of a shift, with these fields in this
// order (the CSV header, the JSON keys, the columns of a worksheet). The last three came later
// and stand last, so readers by position keep their columns.
#pragma once

#include "rotavist/platform/figures/shift_sheets.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rotavist::platform {

inline constexpr std::array<const char*, 17> kExportFields = {
    "machine", "designation", "shift",      "date",      "start",     "end",
    "row",     "caption",     "duration_s", "duration",  "share_pct", "total_s",
    "total",   "summary",     "shift_name", "shift_key", "archive"};

// The shifts of one machine that an export holds, in the order written.
struct MachineShifts {
    std::int16_t machine = 0;
    std::string designation;
    std::vector<ReadShift> shifts;
};

// "YYYY-MM-DD" and "hh:mm:ss" of a date value; empty for none.
std::string dayText(const std::optional<double>& serial);
std::string timeText(const std::optional<double>& serial);
// A share with one decimal ("12.5", or "12,5" with a decimal comma); empty for none.
std::string shareText(const std::optional<double>& percent, char decimalPoint);
// The share rounded to one decimal.
double roundedShare(double percent);
// The summary as the display shows it, with the output's decimal point; empty when the display
// hides it.
std::string summaryText(const ShiftFigures& figures, char decimalPoint);

// The text with every byte sequence that is no UTF-8 replaced by U+FFFD (sheets written on a
// Windows code page).
std::string validUtf8(const std::string& text);

} // namespace rotavist::platform
