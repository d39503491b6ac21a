/*
 * Turns positions in mm into painter units and draws wrapped text and rules there. Horizontal
 * positions and font sizes come in mm, while each y and every returned height is already in
 * painter units, so callers add heights to y directly. text() and textHeight() break lines through
 * the same lines() call with the same font and width, so a height measured beforehand matches what
 * is drawn.
 */
#include "rotavist/qt/report_canvas.h"

#include "rotavist/qt/text_direction.h"

#include <QFontMetricsF>
#include <QPen>

namespace rotavist::qt {

namespace {

constexpr double kLineSpacing = 1.35; // a line's height in font sizes

} // namespace

// The scale comes from the viewport's width: 1800 units over 180 mm give 10 units per mm. Painter
// and look are held by reference and must outlive the canvas.
ReportCanvas::ReportCanvas(QPainter& painter, const ReportLook& look)
    : m_painter(painter), m_look(look), m_area(painter.viewport()),
      m_unit(m_area.width() / kTextWidthMm) {
    m_painter.setLayoutDirection(look.rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    m_painter.setPen(Qt::black);
}

QFont ReportCanvas::font(double sizeMm, bool bold) const {
    QFont f(m_look.fontFamily());
    // The fraction is cut off, 31.5 becoming 31, and at least 1 is kept because Qt refuses a pixel
    // size of zero.
    f.setPixelSize(std::max(1, static_cast<int>(sizeMm * m_unit)));
    f.setBold(bold);
    // No "fi" ligatures in Latin text, so a reader of the file finds the words; scripts that
    // need shaping keep it.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

QRectF ReportCanvas::column(double top, double height, double from, double to) const {
    // Right to left, the column is mirrored: 0 to 60 mm begins 180 - 60 = 120 mm from the left
    // edge.
    const double left = m_look.rightToLeft() ? kTextWidthMm - to : from;
    return QRectF(m_area.left() + left * m_unit, top, (to - from) * m_unit, height);
}

double ReportCanvas::x(double at) const {
    return m_area.left() + (m_look.rightToLeft() ? kTextWidthMm - at : at) * m_unit;
}

QString ReportCanvas::value(const QString& text) const {
    return keptInOrder(text, m_look.rightToLeft());
}

Qt::Alignment ReportCanvas::alignment(Align align) const {
    // Absolute: the painter's direction would mirror them once more.
    const bool rtl = m_look.rightToLeft();
    const Qt::Alignment horizontal = align == Align::Centre           ? Qt::AlignHCenter
                                     : (align == Align::Start) != rtl ? Qt::AlignLeft
                                                                      : Qt::AlignRight;
    return horizontal | Qt::AlignVCenter | Qt::AlignAbsolute;
}

// Fills each line with words while they fit. Runs of spaces collapse to one, and an empty text
// gives one empty line, so it still takes up a line's height.
QStringList ReportCanvas::lines(const QString& text, const QFont& font, double width,
                                int maxLines) const {
    const QFontMetricsF metrics(font);
    const auto fits = [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; };
    QStringList out;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString line;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString tried = line.isEmpty() ? words[i] : line + QLatin1Char(' ') + words[i];
        // A first word is taken even if too wide, or the loop would push empty lines; it is
        // shortened at the end.
        if (fits(tried) || line.isEmpty()) {
            line = tried;
            continue;
        }
        // With maxLines 1 this holds at the first word that does not fit, so the whole text
        // becomes one line that the elision below cuts.
        if (out.size() + 1 == maxLines) {
            // The last line takes the rest, shortened.
            line = tried;
            for (qsizetype j = i + 1; j < words.size(); ++j)
                line += QLatin1Char(' ') + words[j];
            break;
        }
        out.push_back(line);
        line = words[i];
    }
    if (!line.isEmpty() || out.isEmpty())
        out.push_back(line);
    for (auto& l : out)
        if (!fits(l))
            l = metrics.elidedText(l, Qt::ElideRight, width);
    return out;
}

double ReportCanvas::textHeight(double from, double to, const QString& text, double sizeMm,
                                bool bold, int maxLines) const {
    const auto shown = lines(text, font(sizeMm, bold), (to - from) * m_unit, maxLines);
    return shown.size() * sizeMm * kLineSpacing * m_unit;
}

double ReportCanvas::text(double y, double from, double to, const QString& text, double sizeMm,
                          bool bold, Align align, int maxLines) {
    const QFont f = font(sizeMm, bold);
    m_painter.setFont(f);
    const double lineHeight = sizeMm * kLineSpacing * m_unit;
    const auto shown = lines(text, f, (to - from) * m_unit, maxLines);
    double at = y;
    for (const auto& line : shown) {
        m_painter.drawText(column(at, lineHeight, from, to), alignment(align), value(line));
        at += lineHeight;
    }
    return at - y;
}

void ReportCanvas::rule(double y, double from, double to, double widthMm) {
    // Saved and restored so that the rule's pen does not stay set for what is drawn next.
    m_painter.save();
    m_painter.setPen(QPen(Qt::black, widthMm * m_unit));
    m_painter.drawLine(QPointF(x(from), y), QPointF(x(to), y));
    m_painter.restore();
}

} // namespace rotavist::qt
