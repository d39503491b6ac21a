/*
 * Puts a shift's display text together; an empty caption also drops its separator, and one missing
 * time drops both.
 */
#include "rotavist/platform/components/shift_naming.h"

namespace rotavist::platform {

std::string shiftName(std::string_view keyCaption, std::string_view day, std::string_view start,
                      std::string_view end) {
    std::string name;
    if (!keyCaption.empty())
        name.append(keyCaption).append(" \u00B7 ");
    name.append(day);
    if (!start.empty() && !end.empty())
        name.append(" ").append(start).append("\u2013").append(end);
    return name;
}

std::string defaultKeyCaption(int key) {
    // Key 1 gives "0", key 3 gives "-2".
    return std::to_string(1 - key);
}

} // namespace rotavist::platform
