/*
 * Draws bevels, panel keys and fitted pictures, turns alignment numbers into Qt flags and
 * positions, and reads members of scene objects with a fallback. The functions share no state.
 * paintBevel and drawFitted restore the painter, whereas paintPanelKey leaves its pen and font
 * set.
 */
#include "rotavist/qt/paint_basics.h"

#include "rotavist/core/base/failure.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace rotavist::qt {

int dpiOf(const QPainter& painter) {
    return painter.device() ? painter.device()->logicalDpiY() : 96;
}

void paintBevel(QPainter& painter, const QRect& rect, int width, const QColor& topLeft,
                const QColor& bottomRight) {
    if (width <= 0 || rect.isEmpty())
        return;
    // Opposite edges share the rectangle, so each gets at most half: a width of 5 in a 20 by 6
    // rectangle becomes min(5, 10, 3) = 3.
    const int w = std::min({width, rect.width() / 2, rect.height() / 2});
    const int x0 = rect.left(), y0 = rect.top();
    // QRect::right() and bottom() name the last pixel inside, so 1 is added to reach the outer
    // edge the polygons need.
    const int x1 = rect.right() + 1, y1 = rect.bottom() + 1;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(topLeft);
    // An L along the top and left, cut diagonally at its two ends; the second polygon has the same
    // slanted cuts and meets it there.
    painter.drawPolygon(QPolygon({QPoint(x0, y0), QPoint(x1, y0), QPoint(x1 - w, y0 + w),
                                  QPoint(x0 + w, y0 + w), QPoint(x0 + w, y1 - w), QPoint(x0, y1)}));
    painter.setBrush(bottomRight);
    painter.drawPolygon(
        QPolygon({QPoint(x1, y0), QPoint(x1, y1), QPoint(x0, y1), QPoint(x0 + w, y1 - w),
                  QPoint(x1 - w, y1 - w), QPoint(x1 - w, y0 + w)}));
    painter.restore();
}

// Cells count along rows of three: 5 gives column 5 % 3 = 2 and row 5 / 3 = 1, right and
// vertically centred. Numbers above 8 land in the bottom row.
Qt::Alignment cellAlignment(std::int16_t alignment) {
    const int column = alignment % 3;
    const int row = alignment / 3;
    const Qt::Alignment horizontal = column == 0   ? Qt::AlignLeft
                                     : column == 1 ? Qt::AlignHCenter
                                                   : Qt::AlignRight;
    const Qt::Alignment vertical = row == 0   ? Qt::AlignTop
                                   : row == 1 ? Qt::AlignVCenter
                                              : Qt::AlignBottom;
    return horizontal | vertical;
}

// Without a centre, right or bottom flag the area's left and top apply. Something larger than the
// area sticks out: 30 wide centred in 20 starts 5 pixels left of it.
QPoint alignedCorner(const QRect& area, const QSize& size, Qt::Alignment alignment) {
    int x = area.left();
    if (alignment & Qt::AlignHCenter)
        x = area.left() + (area.width() - size.width()) / 2;
    else if (alignment & Qt::AlignRight)
        x = area.right() + 1 - size.width();
    int y = area.top();
    if (alignment & Qt::AlignVCenter)
        y = area.top() + (area.height() - size.height()) / 2;
    else if (alignment & Qt::AlignBottom)
        y = area.bottom() + 1 - size.height();
    return QPoint(x, y);
}

void drawFitted(QPainter& painter, const QImage& image, const QRect& area, double opacity) {
    QSize size = image.size();
    // A 200 by 100 picture in a 50 by 50 area becomes 50 by 25; one that fits keeps its size and
    // is drawn without extra smoothing.
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    const QRect target(alignedCorner(area, size, Qt::AlignCenter), size);
    painter.save();
    // Replaces the painter's opacity rather than multiplying it; restore() brings the caller's
    // back.
    painter.setOpacity(opacity);
    if (size != image.size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, image);
    painter.restore();
}

bool boolMember(platform::SceneObject& object, const char* name, bool fallback) {
    // The lookup and the conversion are both inside the try, so a Failure from either gives the
    // fallback. Other exceptions pass on to the caller.
    try {
        return object.getByName(name).toBool();
    } catch (const Failure&) {
        return fallback;
    }
}

std::int32_t longMember(platform::SceneObject& object, const char* name, std::int32_t fallback) {
    try {
        return object.getByName(name).toInt32();
    } catch (const Failure&) {
        return fallback;
    }
}

// A caller cannot tell a member that failed from one whose text is empty.
std::string textMember(platform::SceneObject& object, const char* name) {
    try {
        return object.getByName(name).toText();
    } catch (const Failure&) {
        return {};
    }
}

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

void paintPanelKey(QPainter& painter, const QRect& key, const QString& text, bool enabled,
                   int bevel, const QFont& font) {
    // A disabled key keeps its raised bevel; only its face and text colours change.
    painter.fillRect(key, enabled ? kFooterFace : kFooterFace.lighter(108));
    paintBevel(painter, key, bevel, kLight, kDark);
    painter.setPen(enabled ? kDark : kDisabledText);
    painter.setFont(font);
    painter.drawText(key, Qt::AlignCenter, text);
}

} // namespace rotavist::qt
