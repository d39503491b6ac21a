// The shape test the control puts to a range it read: exactly these upper bounds and a first
// cell that holds something.
#pragma once

#include "rotavist/core/base/value.h"

namespace rotavist::record {

// Throws as Value does for a value that holds no array.
bool hasShape(const Value& range, int lastColumn, int lastRow);

} // namespace rotavist::record
