// The shape of a shift's sheet as the control reads it: the shift-data ranges (date, start and
// end) and the production record of eight display rows with a summary figure. Hosts that read
// the same sheets outside the control (export, reports) take the shape from here.
#pragma once

namespace rotavist::record {

// Range lists appended to a source part to make the two link texts.
inline constexpr const char* kShiftRanges = "!B7,B8-C8";
inline constexpr const char* kProductionRanges = "!D13-E22";

// Shift data: range 0 is the date (1 x 1), range 1 start and end (2 columns x 1 row).
inline constexpr int kDateRange = 0;
inline constexpr int kTimesRange = 1;

// The production record: range 0, columns 0..1, rows 0..9 counted from 0.
inline constexpr int kProductionRange = 0;
inline constexpr int kLastColumn = 1;
inline constexpr int kLastRow = 9;
inline constexpr int kCaptionColumn = 0;
inline constexpr int kDurationColumn = 1;
inline constexpr int kRows = 8; // display rows 1..8 show record rows 0..7
inline constexpr int kSummaryColumn = 1;
inline constexpr int kSummaryRow = 9;
// The sheet row of record row 0 (D13/E13), for naming cells in messages.
inline constexpr int kFirstSheetRow = 13;

// How durations and times are shown.
inline constexpr const char* kDurationFormat = "hh:mm:ss";

} // namespace rotavist::record
