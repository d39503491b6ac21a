// Blanks around the parts of a link text or a sheet cell: spaces and tabs, which loggers and
// integrators leave there.
#pragma once

#include <string_view>

namespace rotavist::platform {

inline std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace rotavist::platform
