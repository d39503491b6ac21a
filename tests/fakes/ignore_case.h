// Name matching without regard to ASCII letter case, as the Windows services the fakes
// stand in for do it; `IgnoreCaseLess` orders a std::map by such names.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace rotavist::testing {

inline std::string lowerAscii(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) {
        return static_cast<char>(c < 0x80 ? std::tolower(c) : c);
    });
    return lowered;
}

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return lowerAscii(a) == lowerAscii(b);
}

struct IgnoreCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return lowerAscii(a) < lowerAscii(b);
    }
};

} // namespace rotavist::testing
