/*
 * Measures the contrast of two colours from their linearised channels, and shifts a colour in
 * small steps towards black or white until that measure reaches a wanted ratio.
 */
#include "rotavist/qt/contrast.h"

#include <algorithm>
#include <cmath>

namespace rotavist::qt {

namespace {

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QColor mix(const QColor& from, const QColor& to, double share) {
    const auto channel = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

double relativeLuminance(const QColor& colour) {
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// White on white with a ratio of 4.5 heads for black: step 10 gives grey 128, still too close, and
// step 11 gives grey 115, which is returned.
QColor standingOut(const QColor& colour, const QColor& background, double ratio) {
    const QColor end = contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background)
                           ? QColor(Qt::black)
                           : QColor(Qt::white);
    // Step 0 tries the colour unchanged and step 19 is 95% of the way; the end colour itself is
    // returned without a test, since nothing stands out more.
    constexpr int kSteps = 20;
    for (int step = 0; step < kSteps; ++step) {
        const QColor tried = mix(colour, end, static_cast<double>(step) / kSteps);
        if (contrastRatio(tried, background) >= ratio)
            return tried;
    }
    return end;
}

} // namespace rotavist::qt
