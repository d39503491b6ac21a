// Whether the captions of a scene's labels fit them at the font the line maps their font
// name to, before the painter would shrink them: what an integrator checks a line's language
// tables and sheets by. Needs the Qt application (fonts).
#pragma once

#include "rotavist/platform/framework/scene.h"
#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/twips.h"

#include <string>
#include <vector>

namespace rotavist::qt {

struct CaptionOverflow {
    std::string object; // e.g. "Über(1)"
    std::string caption;
    std::string family;   // the installed family it was measured in
    double textWidth = 0; // pixels
    int labelWidth = 0;   // pixels
};

// The shown labels whose caption is wider than the label, measured on a 96-dpi image as the
// snapshot draws them.
std::vector<CaptionOverflow> overflowingCaptions(const platform::Scene& scene, TwipsPerPixel tpp,
                                                 const FontCache::Substitutes& substitutes);

} // namespace rotavist::qt
