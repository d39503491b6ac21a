/*
 * Draws a message box over the control, back to front: the dimming, the panel, its title bar, the
 * text and the OK key, at the rectangles of the given layout. Title and key keep the requested
 * text height, while the body text may shrink. The painter's state is saved around it all.
 */
#include "rotavist/qt/message_painter.h"

#include "rotavist/qt/paint_basics.h"

#include <QPainter>

namespace rotavist::qt {

namespace {

const QColor kDimmed(0, 0, 0, 110); // the panel behind, still to be recognised

} // namespace

void MessagePainter::paint(QPainter& painter, const QRect& control, const MessageLayout& layout,
                           const QString& title, const QString& text, const QString& ok,
                           double textPixels, TwipsPerPixel tpp, bool rightToLeft) {
    painter.save();
    // Under right-to-left drawText mirrors AlignLeft to the right edge, so the same flags below
    // serve both directions.
    painter.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    painter.fillRect(control, kDimmed);
    const int bevel = pixelLength(kBevelTwips, tpp.x);
    painter.fillRect(layout.panel, kPanelFace);
    paintBevel(painter, layout.panel, bevel, kLight, kDark);
    painter.fillRect(layout.title, kPanelTitle);
    const int dpi = dpiOf(painter);
    const int margin = bevel * 3;
    painter.setPen(kLight);
    painter.setFont(m_fonts.uiFont(textPixels, true, dpi));
    painter.drawText(layout.title.adjusted(margin, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     title);
    painter.setPen(kDark);
    // Long texts wrap; what does not fit the box is shortened at its end, never cut mid-line.
    QFont font = m_fonts.uiFont(textPixels, false, dpi);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    // Each round takes a tenth off, 12 points to 10.8 to 9.72, until the wrapped text fits or the
    // size is 6 or less. The font is a copy, so the cached one keeps its size.
    while (font.pointSizeF() > 6 &&
           QFontMetrics(font, painter.device()).boundingRect(layout.text, flags, text).height() >
               layout.text.height())
        font.setPointSizeF(font.pointSizeF() * 0.9);
    painter.setFont(font);
    painter.drawText(layout.text, flags, text);
    paintPanelKey(painter, layout.ok, ok, true, bevel, m_fonts.uiFont(textPixels, true, dpi));
    painter.restore();
}

} // namespace rotavist::qt
