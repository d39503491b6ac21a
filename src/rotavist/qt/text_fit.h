// How a one-line text is drawn in a width it may not fit: its font made smaller, as little as
// needed and never below the legible minimum; a word text still too wide then loses its
// logical end to "…" (at the left for right-to-left text). A figure is never shortened: a
// shortened number reads as another number; it stays at the minimum and overflows, which
// `rotavist check` reports as a field too narrow.
#pragma once

#include <QFont>
#include <QString>

#include <memory>

class QPaintDevice;
class QPainter;
class QRect;

namespace rotavist::qt {

struct FigureLine;
class FigureGlyphs;
struct LaidOutLine;

// The smallest text height (em) in pixels the panel shrinks a text to: its x-height of four
// pixels is the least in which the panel's faces keep their letters apart. A font designed
// smaller is kept at its design size.
inline constexpr double kLegiblePixels = 8;

struct FittedText {
    QFont font;
    QString text;            // as drawn: elided where it had to be
    double pixels = 0;       // the height drawn
    double designPixels = 0; // the height asked for
    bool elided = false;
    bool overflows = false; // a figure wider than its field even at the minimum
    bool rightToLeft = false;
    bool shrunk() const { return pixels < designPixels; }
    // The text as the painter lays it out, kept from the first draw for the next ones: laying
    // out is most of what drawing a label costs.
    mutable std::shared_ptr<const LaidOutLine> laidOut;
    // A figure's glyphs placed without shaping, where the face allows it exactly.
    std::shared_ptr<const FigureLine> figure;
};

// A text of digits, times, dates and their signs, without a letter.
bool isFigure(const QString& text);

// The text fitted into width on the device (null: the screen). With figures, a figure is
// measured and placed from the glyphs kept there rather than shaped.
FittedText fitText(const QFont& font, const QString& text, int width, const QPaintDevice* device,
                   FigureGlyphs* figures = nullptr);

// Draws it in the line box its design size would take at the top of area (or centred in area
// when centred), a smaller font centred on that box, in the text's own reading direction;
// horizontal is absolute (left stays left).
void drawFittedText(QPainter& painter, const QRect& area, Qt::Alignment horizontal,
                    const FittedText& fitted, const QFont& design, bool centred);

} // namespace rotavist::qt
