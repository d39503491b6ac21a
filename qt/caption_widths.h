// Caption widths for `rotavist check`: each text the control would place, measured in the
// font the host paints its label with, against the label's width.
#pragma once

#include "rotavist/platform/check/line_check.h"

#include <string>
#include <vector>

namespace rotavist::qt {

// One warning per text that does not fit, naming the languages whose fonts it overflows in.
// Starts the Qt part for the measuring when no application runs (offscreen: no window is
// shown). Returns nothing and adds a note when no font can be loaded.
std::vector<platform::LineFault> captionOverflows(const std::vector<platform::PlacedText>& texts,
                                                  std::vector<std::string>& notes);

} // namespace rotavist::qt
