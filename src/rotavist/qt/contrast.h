// Contrast between two colours as screen-legibility guidelines measure it: the ratio of
// their relative luminances, each plus 0.05, from 1 (the same) to 21 (black on white).
#pragma once

#include <QColor>

namespace rotavist::qt {

double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);

// The colour moved towards black or white, whichever lies farther from the background, just
// until it stands out from it by `ratio` (or reaches black or white).
QColor standingOut(const QColor& colour, const QColor& background, double ratio);

} // namespace rotavist::qt
