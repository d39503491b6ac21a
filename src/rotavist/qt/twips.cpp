/*
 * Turns twips into whole pixels and packed colours into QColor. Rectangles are rounded by their
 * edges, not by their size, so neighbours that share an edge in twips share it in pixels.
 */
#include "rotavist/qt/twips.h"

#include <algorithm>
#include <cmath>

namespace rotavist::qt {

namespace {
constexpr double kTwipsPerInch = 1440;
constexpr double kDefaultDotsPerInch = 96;
} // namespace

int pixelEdge(double twips, float twipsPerPixel) {
    // Halves go up below zero too: at 15 twips per pixel, 22.5 gives 2 and -22.5 gives -1.
    return static_cast<int>(std::floor(twips / static_cast<double>(twipsPerPixel) + 0.5));
}

QRect pixelRect(double left, double top, double width, double height, TwipsPerPixel tpp) {
    const int x0 = pixelEdge(left, tpp.x);
    const int y0 = pixelEdge(top, tpp.y);
    // At 15 twips per pixel, left 10 and width 10 put both edges on pixel 1: the width is 0.
    const int x1 = pixelEdge(left + width, tpp.x);
    const int y1 = pixelEdge(top + height, tpp.y);
    return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

QRect pixelRect(const platform::Placement& placement, TwipsPerPixel tpp) {
    return pixelRect(placement.left, placement.top, placement.width, placement.height, tpp);
}

int pixelLength(double twips, float twipsPerPixel) {
    if (twips <= 0)
        return 0;
    return std::max(1, pixelEdge(twips, twipsPerPixel));
}

QColor qtColour(std::int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

float twipsPerPixelOf(double dotsPerInch) {
    if (!(dotsPerInch > 0))
        dotsPerInch = kDefaultDotsPerInch;
    return static_cast<float>(kTwipsPerInch / dotsPerInch);
}

} // namespace rotavist::qt
