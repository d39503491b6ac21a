// Caption widths for `rotavist check`: each text the control would place, measured in the
// font the host paints its label with, against the label's width.
#pragma once

#include "rotavist/platform/check/line_check.h"
#include "rotavist/qt/font_cache.h"

#include <string>
#include <vector>

namespace rotavist::qt {

// The texts wider than their label at the font the line maps the label's font to, with what the
// painter then does (draws them smaller, shortens them, or for a figure, overflows): one
// warning per file, label kind, resolution class and outcome. Starts the Qt part
// for the measuring when no application runs (offscreen: no window is shown). Returns nothing
// and adds a note when no font can be loaded.
std::vector<platform::LineFault> captionOverflows(const std::vector<platform::PlacedText>& texts,
                                                  const FontCache::Substitutes& substitutes,
                                                  std::vector<std::string>& notes);

} // namespace rotavist::qt
