#include "rotavist/qt/text_fit.h"

#include "rotavist/qt/figure_glyphs.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace rotavist::qt {

struct LaidOutLine {
    LaidOutLine(const QString& text, const QFont& font, Qt::LayoutDirection direction)
        : font(font), direction(direction), layout(text, font) {}
    QFont font;
    Qt::LayoutDirection direction;
    QTextLayout layout;
};

namespace {

constexpr double kPointsPerInch = 72;

double dpiOf(const QPaintDevice* device) {
    return device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
}

QFontMetricsF metricsOf(const QFont& font, const QPaintDevice* device) {
    return device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

} // namespace

bool isFigure(const QString& text) {
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

FittedText fitText(const QFont& font, const QString& text, int width, const QPaintDevice* device,
                   FigureGlyphs* figures) {
    const double toPixels = dpiOf(device) / kPointsPerInch;
    FittedText fitted;
    fitted.font = font;
    fitted.text = text;
    fitted.pixels = fitted.designPixels = font.pointSizeF() * toPixels;
    fitted.rightToLeft = text.isRightToLeft();
    // A figure's line in the font last measured, kept for drawing it in that font.
    const auto advance = [&](const QFont& f) {
        if (figures != nullptr && device != nullptr) {
            fitted.figure = figures->layOut(f, *device, text);
            if (fitted.figure)
                return fitted.figure->advance;
        }
        return metricsOf(f, device).horizontalAdvance(text);
    };
    const double natural = advance(font);
    if (natural <= width || natural <= 0 || font.pointSizeF() <= 0)
        return fitted;
    const double smallest = std::min(1.0, kLegiblePixels / fitted.designPixels);
    double scale = std::max(smallest, width / natural);
    // Text does not scale quite linearly (hinting): step down until it fits.
    for (int i = 0; i < 8; ++i) {
        fitted.font.setPointSizeF(font.pointSizeF() * scale);
        if (advance(fitted.font) <= width || scale <= smallest)
            break;
        scale = std::max(smallest, scale * 0.97);
    }
    fitted.pixels = fitted.font.pointSizeF() * toPixels;
    if (advance(fitted.font) <= width)
        return fitted;
    if (isFigure(text)) {
        fitted.overflows = true;
        return fitted;
    }
    // Elided in logical order: the ellipsis ends the text, which is its left when it reads
    // right to left.
    fitted.text = metricsOf(fitted.font, device).elidedText(text, Qt::ElideRight, width);
    fitted.elided = true;
    return fitted;
}

namespace {

// What drawText lays out as one line just as QTextLayout does: no line breaks, tabs or length
// variants (which it replaces), no spaces at the ends (which it measures apart), no lines
// drawn through the text (which it draws after the glyphs).
bool laysOutAsOneLine(const QString& text, const QFont& font) {
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace() || font.underline() ||
        font.overline() || font.strikeOut())
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\r' || c == u'\n' || c == u'\t' || c == QChar(0x9c) ||
               c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// The text laid out in the painter's font and direction, as drawText would lay it out, or
// null where drawText does more than lay out one line.
const LaidOutLine* laidOut(const FittedText& fitted, const QPainter& painter) {
    const QFont& font = painter.font();
    if (!laysOutAsOneLine(fitted.text, font))
        return nullptr;
    if (fitted.laidOut && fitted.laidOut->direction == painter.layoutDirection() &&
        fitted.laidOut->font == font && fitted.laidOut->layout.text() == fitted.text)
        return fitted.laidOut.get();
    auto kept = std::make_shared<LaidOutLine>(fitted.text, font, painter.layoutDirection());
    QTextOption option;
    option.setTextDirection(kept->direction);
    option.setAlignment(Qt::AlignLeft);
    kept->layout.setTextOption(option);
    kept->layout.setCacheEnabled(true);
    kept->layout.beginLayout();
    QTextLine line = kept->layout.createLine();
    line.setLineWidth(0x01000000); // no width to wrap at
    line.setPosition(QPointF(0, 0));
    const bool more = kept->layout.createLine().isValid();
    kept->layout.endLayout();
    if (more)
        return nullptr;
    fitted.laidOut = std::move(kept);
    return fitted.laidOut.get();
}

// Where drawText puts a line of the given advance, ink width and height in box: aligned by its
// advance, centred by its ascent and descent; draw(origin) draws it from its top left, clipped
// to box when it overflows.
template <typename Draw>
void drawInBox(QPainter& painter, const QRectF& box, Qt::Alignment horizontal, double advance,
               double inkWidth, double height, const Draw& draw) {
    const double top = (box.height() - height) / 2;
    const auto offset = [&](double width) {
        if (horizontal & Qt::AlignRight)
            return box.width() - width;
        if (horizontal & Qt::AlignHCenter)
            return (box.width() - width) / 2;
        return 0.0;
    };
    const QRectF bounds(box.x() + offset(inkWidth), box.y() + top, inkWidth, height);
    const bool clip = !box.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    draw(QPointF(box.x() + offset(advance), box.y() + top));
    if (clip)
        painter.restore();
}

void drawLaidOut(QPainter& painter, const QRectF& box, Qt::Alignment horizontal,
                 const LaidOutLine& text) {
    const QTextLine line = text.layout.lineAt(0);
    drawInBox(painter, box, horizontal, line.horizontalAdvance(), line.naturalTextWidth(),
              line.ascent() + line.descent(),
              [&](const QPointF& origin) { line.draw(&painter, origin); });
}

// The figure's glyphs where the laid-out line would put them: its origin cut to 1/64 px (toward
// zero) as the line cuts it, the baseline its ascent below.
void drawFigure(QPainter& painter, const QRectF& box, Qt::Alignment horizontal,
                const FigureLine& figure) {
    drawInBox(painter, box, horizontal, figure.advance, figure.advance,
              figure.ascent + figure.descent, [&](const QPointF& origin) {
                  const auto toFixed = [](double v) { return std::trunc(v * 64) / 64; };
                  painter.drawGlyphRun(
                      QPointF(toFixed(origin.x()), toFixed(origin.y()) + figure.ascent),
                      figure.glyphs);
              });
}

// The kept figure line, where drawing it gives what the laid-out line gives: the same text in
// the painter's own face (the same font at the same resolution picks it), left to right, the
// painter only moved.
const FigureLine* keptFigure(const FittedText& fitted, const QPainter& painter) {
    if (!fitted.figure || fitted.figure->text != fitted.text || fitted.rightToLeft ||
        painter.layoutDirection() != Qt::LeftToRight ||
        painter.transform().type() > QTransform::TxTranslate ||
        !laysOutAsOneLine(fitted.text, painter.font()) || painter.font() != fitted.figure->font ||
        dpiOf(painter.device()) != fitted.figure->dpi)
        return nullptr;
    return fitted.figure.get();
}

} // namespace

void drawFittedText(QPainter& painter, const QRect& area, Qt::Alignment horizontal,
                    const FittedText& fitted, const QFont& design, bool centred) {
    QRect box = area;
    if (!centred)
        box.setHeight(static_cast<int>(std::ceil(metricsOf(design, painter.device()).height())));
    painter.save();
    painter.setLayoutDirection(fitted.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    painter.setFont(fitted.font);
    if (const FigureLine* figure = keptFigure(fitted, painter))
        drawFigure(painter, box, horizontal, *figure);
    else if (const LaidOutLine* text = laidOut(fitted, painter))
        drawLaidOut(painter, box, horizontal, *text);
    else
        painter.drawText(box, static_cast<int>(horizontal | Qt::AlignAbsolute | Qt::AlignVCenter),
                         fitted.text);
    painter.restore();
}

} // namespace rotavist::qt
