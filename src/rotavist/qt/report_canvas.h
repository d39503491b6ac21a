// One page of a shift report as its painters see it: the A4 text area measured in mm from the
// reading direction's start, fonts in mm, and texts that wrap at word boundaries or end in "…"
// rather than run out of their column.
#pragma once

#include "rotavist/qt/report_look.h"

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace rotavist::qt {

inline constexpr double kTextWidthMm = 180;

class ReportCanvas {
public:
    ReportCanvas(QPainter& painter, const ReportLook& look);

    QPainter& painter() { return m_painter; }
    const ReportLook& look() const { return m_look; }
    double unit() const { return m_unit; } // device units per mm
    double top() const { return m_area.top(); }
    double bottom() const { return m_area.bottom(); }
    double mm(double millimetres) const { return millimetres * m_unit; }

    QFont font(double sizeMm, bool bold) const;
    // Columns run from `from` to `to` mm counted from the reading direction's start.
    QRectF column(double top, double height, double from, double to) const;
    // The x of a point `at` mm from the reading direction's start.
    double x(double at) const;
    // A value written left to right (a time, a share, a Latin caption) keeps its order inside
    // right-to-left text.
    QString value(const QString& text) const;

    enum class Align { Start, End, Centre };
    // Draws the text in the column from y on, in at most maxLines lines broken between words; a
    // word or a last line too long ends in "…". Returns the height drawn.
    double text(double y, double from, double to, const QString& text, double sizeMm, bool bold,
                Align align = Align::Start, int maxLines = 1);
    // The height text() would take.
    double textHeight(double from, double to, const QString& text, double sizeMm, bool bold,
                      int maxLines = 1) const;
    void rule(double y, double from = 0, double to = kTextWidthMm, double widthMm = 0.2);

private:
    QStringList lines(const QString& text, const QFont& font, double width, int maxLines) const;
    Qt::Alignment alignment(Align align) const;

    QPainter& m_painter;
    const ReportLook& m_look;
    QRectF m_area;
    double m_unit;
};

} // namespace rotavist::qt
