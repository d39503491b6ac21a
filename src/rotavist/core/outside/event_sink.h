// Where the control's child objects raise their events (a key's Click, the header's
// SpracheGeandert, the shift selection's Ergebnis).
#pragma once

#include "rotavist/core/base/value.h"

#include <string_view>
#include <vector>

namespace rotavist {

constexpr int kNoIndex = -1; // the object is not an element of an object array

class EventSink {
public:
    virtual ~EventSink() = default;
    // `object` is the child's exact name, `index` its array index or kNoIndex; arguments are
    // passed by reference as the platform does.
    virtual void raiseEvent(std::string_view object, int index, std::string_view event,
                            std::vector<Value>& args) = 0;
};

} // namespace rotavist
