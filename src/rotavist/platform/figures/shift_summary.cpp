/*
 * Boils a machine's shifts down to class captions and one line per shift. One list of pointers
 * serves twice: newest first, so that the first caption found for a row wins, then reversed, so
 * that the lines run oldest first. Row numbers outside 1 to kRows are passed over in both passes.
 */
#include "rotavist/platform/figures/shift_summary.h"

#include "rotavist/platform/figures/shift_name.h"

#include <algorithm>

namespace rotavist::platform {

namespace {

// Later shifts first; a shift without date and start counts as the oldest, equal ones keep
// their order.
std::vector<const ReadShift*> newestFirst(const MachineShifts& shifts) {
    std::vector<const ReadShift*> order;
    for (const auto& shift : shifts.shifts)
        order.push_back(&shift);
    std::stable_sort(order.begin(), order.end(), [](const ReadShift* a, const ReadShift* b) {
        return shiftIdentity(*a) > shiftIdentity(*b);
    });
    return order;
}

} // namespace

ShiftSummary summarize(const MachineShifts& shifts) {
    ShiftSummary summary;
    std::vector<const ReadShift*> order = newestFirst(shifts);
    std::array<bool, record::kRows> named{};
    for (const ReadShift* shift : order)
        for (const auto& row : shift->figures.rows)
            if (row.row >= 1 && row.row <= record::kRows && !named[row.row - 1] &&
                !row.caption.empty()) {
                summary.captions[row.row - 1] = row.caption;
                named[row.row - 1] = true;
            }
    // Reversing also turns round shifts that tie in the sort: two equal ones given as A, B come
    // out as B, A.
    std::reverse(order.begin(), order.end());
    for (const ReadShift* shift : order) {
        SummaryLine line{shift, {}};
        // With a total of 0 the shares stay empty. Otherwise they start at 0.0, so a class the
        // shift does not list, or lists without a share, reads 0.
        if (shift->figures.totalSeconds > 0) {
            line.shares.fill(0.0);
            for (const auto& row : shift->figures.rows)
                if (row.row >= 1 && row.row <= record::kRows && row.sharePercent)
                    line.shares[row.row - 1] = roundedShare(*row.sharePercent);
        }
        summary.lines.push_back(line);
    }
    return summary;
}

std::string classHeader(int row, const std::string& caption) {
    return caption.empty() ? std::to_string(row) : std::to_string(row) + " " + validUtf8(caption);
}

} // namespace rotavist::platform
