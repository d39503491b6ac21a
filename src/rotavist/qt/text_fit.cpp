#include "rotavist/qt/text_fit.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rotavist::qt {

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

FittedText fitText(const QFont& font, const QString& text, int width, const QPaintDevice* device) {
    const double toPixels = dpiOf(device) / kPointsPerInch;
    FittedText fitted{font, text, font.pointSizeF() * toPixels, font.pointSizeF() * toPixels};
    fitted.rightToLeft = text.isRightToLeft();
    const auto advance = [&](const QFont& f) {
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

void drawFittedText(QPainter& painter, const QRect& area, Qt::Alignment horizontal,
                    const FittedText& fitted, const QFont& design, bool centred) {
    QRect box = area;
    if (!centred)
        box.setHeight(static_cast<int>(std::ceil(metricsOf(design, painter.device()).height())));
    painter.save();
    painter.setLayoutDirection(fitted.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    painter.setFont(fitted.font);
    painter.drawText(box, static_cast<int>(horizontal | Qt::AlignAbsolute | Qt::AlignVCenter),
                     fitted.text);
    painter.restore();
}

} // namespace rotavist::qt
