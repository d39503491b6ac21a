/*
 * Checks emptiness first, so an empty value yields false before bounds or cells are read.
 */
#include "rotavist/core/control/range_shape.h"

namespace rotavist::record {

bool hasShape(const Value& range, int lastColumn, int lastRow) {
    return !range.isEmpty() && range.upperBound(1) == lastColumn &&
           range.upperBound(2) == lastRow && !range.at(0, 0).isEmpty();
}

} // namespace rotavist::record
