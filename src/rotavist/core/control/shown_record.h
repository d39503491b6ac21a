// What the last clean pass of the value display left on screen: the record it showed and the
// visibility it wrote. While the same record arrives again and nothing else has written the
// value objects, every caption and width already reads as the record says, so only the
// visibility writes remain to be done, in the same order.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/core/control/child_inventory.h"

#include <array>

namespace rotavist {

struct ShownRecord {
    Value record;
    float barMax = 0;
    bool totalVisible = false;
    std::array<bool, child::kRows> rowVisible{};
    bool summaryVisible = false;
    bool valid = false;

    // The same cells (same kinds, same content) under the same full bar width.
    bool shows(const Value& next, float nextBarMax) const {
        return valid && barMax == nextBarMax && record == next;
    }
    void forget() { valid = false; }
};

} // namespace rotavist
