// What the last clean pass of the value display left on screen: the record it showed, its
// total and the visibility it wrote. Until something else writes the value objects, what it
// wrote for a cell still stands: while the same record arrives again, every caption and width
// already reads as the record says, so only the visibility writes remain to be done, in the
// same order; in a record that changed, the captions, times, bars, total and summary whose
// cells are the same need no read.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/shift_record.h"

#include <array>

namespace rotavist {

struct ShownRecord {
    Value record;
    Value total;
    float barMax = 0;
    char decimalPoint = '.';
    bool totalVisible = false;
    std::array<bool, child::kRows> rowVisible{};
    bool summaryVisible = false;
    bool valid = false;

    // The same cells (same kinds, same content) under the same full bar width.
    bool shows(const Value& next, float nextBarMax) const {
        return valid && barMax == nextBarMax && record == next;
    }
    // The same total in the same number format: its caption reads as its text.
    bool showsTotal(const Value& nextTotal, char nextDecimalPoint) const {
        return valid && decimalPoint == nextDecimalPoint && total == nextTotal;
    }
    // Record row r, shown by that pass, with the same cell in the column (caption or
    // duration): the row's caption or time reads as its text.
    bool showsRowCell(const Value& next, int column, int r, char nextDecimalPoint) const {
        return valid && decimalPoint == nextDecimalPoint &&
               rowVisible[static_cast<std::size_t>(r)] && sameCell(next, column, r);
    }
    // The same duration in a row that pass showed, the same total and full width: the bar is
    // as wide as its share.
    bool showsBar(const Value& next, int r, const Value& nextTotal, float nextBarMax) const {
        return valid && rowVisible[static_cast<std::size_t>(r)] && barMax == nextBarMax &&
               total == nextTotal && sameCell(next, record::kDurationColumn, r);
    }
    bool showsSummary(const Value& next, char nextDecimalPoint) const {
        return valid && decimalPoint == nextDecimalPoint &&
               sameCell(next, record::kSummaryColumn, record::kSummaryRow);
    }
    void forget() { valid = false; }

private:
    bool sameCell(const Value& next, int column, int row) const {
        const Value* shown = record.cellIf(column, row);
        const Value* cell = next.cellIf(column, row);
        return shown != nullptr && cell != nullptr && *shown == *cell;
    }
};

} // namespace rotavist
