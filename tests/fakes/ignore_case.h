// Name matching without regard to ASCII letter case, as the Windows services the fakes
// stand in for do it; `IgnoreCaseLess` orders a std::map by such names.
#pragma once

#include "rotavist/core/base/ascii.h"

#include <string_view>

namespace rotavist::testing {

using ascii::equalIgnoringCase;
using ascii::lowered;

struct IgnoreCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return lowered(a) < lowered(b);
    }
};

} // namespace rotavist::testing
