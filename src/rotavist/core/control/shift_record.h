// The shape of a shift's sheet as the control reads it: the shift-data ranges (date, start and
// end) and the production record of eight display rows with a summary figure. This is the one
// description of it: the link texts, the control's shape check, its rows, the simulator, the
// hosts that read the same sheets (export, reports, show) and the sample-data script (checked
// by a test) take the shape from here. A new row count is a change of kRows.
#pragma once

#include <array>
#include <cstddef>

namespace rotavist::record {

// Display rows 1..kRows show record rows 0..kRows-1; the record goes on with the total's row
// (which the control sums itself and does not read) and the summary row.
inline constexpr int kRows = 8;
inline constexpr int kTotalRow = kRows;
inline constexpr int kSummaryRow = kRows + 1;
inline constexpr int kRecordRows = kSummaryRow + 1;

// The production record: range 0, columns 0..1 (caption, duration), rows 0..kRecordRows-1.
inline constexpr int kProductionRange = 0;
inline constexpr int kCaptionColumn = 0;
inline constexpr int kDurationColumn = 1;
inline constexpr int kLastColumn = kDurationColumn;
inline constexpr int kLastRow = kRecordRows - 1;
inline constexpr int kSummaryColumn = kDurationColumn;

// Where the record lies in the sheet: captions in column D, durations in E, record row 0 in
// sheet row 13 (D13/E13), the summary figure in E22.
inline constexpr char kCaptionSheetColumn = 'D';
inline constexpr char kDurationSheetColumn = 'E';
inline constexpr int kFirstSheetRow = 13;
inline constexpr int kSummarySheetRow = kFirstSheetRow + kSummaryRow;

// Shift data: range 0 is the date (B7, 1 x 1), range 1 start and end (B8-C8, 2 columns x 1 row).
inline constexpr int kDateRange = 0;
inline constexpr int kTimesRange = 1;
inline constexpr int kDateSheetRow = 7;
inline constexpr int kTimesSheetRow = 8;

namespace detail {

// "!D13-E22" from the figures above, as a null-terminated text.
constexpr std::array<char, 16> productionRanges() {
    std::array<char, 16> text{};
    std::size_t at = 0;
    const auto number = [&](int n) {
        char digits[8]{};
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0);
        while (count > 0)
            text[at++] = digits[--count];
    };
    text[at++] = '!';
    text[at++] = kCaptionSheetColumn;
    number(kFirstSheetRow);
    text[at++] = '-';
    text[at++] = kDurationSheetColumn;
    number(kSummarySheetRow);
    return text;
}

inline constexpr std::array<char, 16> kProductionRangesText = productionRanges();

} // namespace detail

// Range lists appended to a source part to make the two link texts.
inline constexpr const char* kShiftRanges = "!B7,B8-C8";
inline constexpr const char* kProductionRanges = detail::kProductionRangesText.data();

// How durations and times are shown.
inline constexpr const char* kDurationFormat = "hh:mm:ss";

// The display rows' design tops (twips, 1280-pixel screen): row i (1..kRows) one pitch below
// the one before, then the total and, below it, the summary figure.
inline constexpr float kFirstRowTop = 4920;
inline constexpr float kRowPitch = 450;
inline constexpr float kTotalRowTop = 8585;
inline constexpr float kSummaryRowTop = 9540;
constexpr float rowTop(int i) {
    return kFirstRowTop + kRowPitch * static_cast<float>(i - 1);
}
static_assert(rowTop(kRows) + kRowPitch <= kTotalRowTop, "the total lies below the last row");

} // namespace rotavist::record
