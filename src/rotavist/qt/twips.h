// Twips to pixels and 0xBBGGRR colours to QColor: what the host translates for every object
// it paints. An edge lands on the nearest pixel, so a bar at 8230 twips starts at pixel 549.
#pragma once

#include "rotavist/platform/framework/placement.h"

#include <QColor>
#include <QRect>

#include <cstdint>

namespace rotavist::qt {

struct TwipsPerPixel {
    float x = 15;
    float y = 15;
    bool operator==(const TwipsPerPixel&) const = default;
};

// The pixel nearest to the twips position.
int pixelEdge(double twips, float twipsPerPixel);
// The pixels between the rounded edges of a twips rectangle.
QRect pixelRect(double left, double top, double width, double height, TwipsPerPixel tpp);
QRect pixelRect(const platform::Placement& placement, TwipsPerPixel tpp);

// A length in twips as pixels (at least 1 for a positive length).
int pixelLength(double twips, float twipsPerPixel);

// 0x00BBGGRR, blue in the high byte.
QColor qtColour(std::int32_t bgr);

// Twips per pixel of a display with this many dots per inch.
float twipsPerPixelOf(double dotsPerInch);

} // namespace rotavist::qt
