// The screen-resolution state shared by all controls of a module: the class the HMI runs
// at, its ratios to the design width, twips per pixel and the Arabic flag.
#pragma once

#include <cstdint>
#include <string>

namespace rotavist {

struct ResolutionState {
    std::int16_t resolutionClass = 0;
    std::string resolutionText;
    float horizontalRatio = 0;
    float verticalRatio = 0;
    float twipsPerPixelX = 0;
    float twipsPerPixelY = 0;
    bool arabic = false;
};

} // namespace rotavist
