/*
 * Works out the room a header leaves beside its language buttons and draws one line of text in it,
 * shrunk or elided by fitText. The null rectangle that statusBandRect gives for a full header
 * makes paint draw nothing.
 */
#include "rotavist/qt/status_band_painter.h"

#include "rotavist/qt/component_geometry.h"
#include "rotavist/qt/paint_basics.h"
#include "rotavist/qt/text_fit.h"

#include <QPainter>

namespace rotavist::qt {

namespace {

const QColor kBandText(0xFF, 0xC8, 0x57); // amber on the dark header

} // namespace

QRect statusBandRect(const QRect& header, int languageCount, TwipsPerPixel tpp) {
    const int margin = pixelLength(kBevelTwips * 6, tpp.x);
    const int right = languageCount > 0
                          ? headerButtonRect(header, 0, languageCount, tpp).left() - margin
                          : header.right() - margin;
    const QRect band(header.left() + margin, header.top(), right - header.left() - margin,
                     header.height());
    // Buttons that reach too far left make the width zero or negative.
    return band.width() > 0 ? band : QRect();
}

void StatusBandPainter::paint(QPainter& painter, const QRect& band, const QString& text,
                              bool rightToLeft) {
    if (band.isEmpty() || text.isEmpty())
        return;
    const QFont& font = m_fonts.uiFont(band.height() * 0.3, true, dpiOf(painter));
    FittedText fitted = fitText(font, text, band.width(), painter.device());
    // fitText took the direction from the text itself; the caller's direction replaces it, so text
    // and alignment follow the same side.
    fitted.rightToLeft = rightToLeft;
    painter.save();
    painter.setClipRect(band, Qt::IntersectClip);
    painter.setPen(kBandText);
    drawFittedText(painter, band, rightToLeft ? Qt::AlignRight : Qt::AlignLeft, fitted, font, true);
    painter.restore();
}

} // namespace rotavist::qt
