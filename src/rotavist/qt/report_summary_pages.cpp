/*
 * Draws the pages that compare several shifts: table pages of up to 38 lines, then one page of
 * charts. drawSummaryPage repeats the heading and chooses by index, which must come from the same
 * number of shifts that summaryPageCount was given. The chart functions take y by reference and
 * move it below themselves, so trend, stacked shares and legend have to be drawn in that order.
 * Both charts place a shift with slotX, so a shift stands at the same place across the page in
 * each.
 */
#include "rotavist/qt/report_summary_pages.h"

#include "rotavist/platform/figures/shift_name.h"
#include "rotavist/qt/report_frame.h"
#include "rotavist/qt/report_palette.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace rotavist::qt {

namespace {

using Align = ReportCanvas::Align;

constexpr double kTextMm = 3;
constexpr double kLineMm = 5;
// The table's columns, mm from the reading direction's start.
constexpr double kNameTo = 46, kTotalTo = 66, kSummaryTo = 90;
// The classes share evenly what the first three columns leave, so widening one of those narrows
// every class column.
constexpr double kClassMm = (kTextWidthMm - kSummaryTo) / record::kRows;
constexpr double kChartMm = 62;

QString qs(const std::string& text) {
    return QString::fromStdString(platform::validUtf8(text));
}

double drawSummaryHeading(ReportCanvas& canvas, const SummaryPages& summary,
                          const platform::ShiftSummary& lines) {
    const ReportLook& look = canvas.look();
    const QString none = look.text(report_text::kNone);
    QString days = none;
    std::optional<double> first, last;
    for (const auto& line : lines.lines)
        if (const auto& date = line.shift->figures.date) {
            // Smallest and largest are sought because the lines need not be in date order; shifts
            // without a date are passed over, and if none has one the heading says "none".
            first = first ? std::min(*first, *date) : *date;
            last = last ? std::max(*last, *date) : *date;
        }
    if (first)
        days = qs(platform::shownDay(*first)) +
               (*last != *first ? " – " + qs(platform::shownDay(*last)) : QString());
    // Filled just far enough for machineText, so that the machine reads the same here as on a
    // shift's page.
    ReportPage machine;
    machine.machine = summary.shifts.machine;
    machine.designation = summary.shifts.designation;
    return drawHeading(
        canvas, look.text(report_text::kCompared),
        {{look.text(report_text::kLine), summary.lineName.empty() ? none : qs(summary.lineName)},
         {look.text(report_text::kMachine), machineText(machine)},
         {look.text(report_text::kDate), days},
         {look.text(report_text::kTimeZone), zoneText(QDateTime::currentDateTime())}});
}

QString shareCell(const std::optional<double>& share, char dp) {
    return share ? qs(platform::shareText(share, dp)) : QString();
}

void drawTablePage(ReportCanvas& canvas, const platform::ShiftSummary& lines, double y,
                   std::size_t first) {
    const ReportLook& look = canvas.look();
    const char dp = look.decimalPoint();
    canvas.text(y, 0, kNameTo, look.text(report_text::kShift), kTextMm, true);
    canvas.text(y, kNameTo, kTotalTo - 1, look.text(report_text::kTotal), kTextMm, true,
                Align::End);
    // The rule goes below the tallest of this heading and the class headings, since a translated
    // text may need more than one line.
    double height =
        canvas.text(y, kTotalTo + 1, kSummaryTo, look.text(report_text::kSummaryHeading), kTextMm,
                    true, Align::End, 3);
    for (int row = 1; row <= record::kRows; ++row) {
        const double from = kSummaryTo + (row - 1) * kClassMm;
        height = std::max(height, canvas.text(y, from, from + kClassMm, QString::number(row) + " %",
                                              kTextMm, true, Align::End));
    }
    y += height;
    canvas.rule(y);
    y += canvas.mm(0.8);
    // With 50 shifts the second page starts at 38 and ends at 50, so it has 12 lines.
    const std::size_t end = std::min(lines.lines.size(), first + kSummaryLinesPerPage);
    for (std::size_t i = first; i < end; ++i) {
        const auto& line = lines.lines[i];
        const ShiftFigures& f = line.shift->figures;
        canvas.text(y, 0, kNameTo - 1, qs(platform::shiftName(*line.shift)), kTextMm, false);
        canvas.text(y, kNameTo, kTotalTo, f.totalShown ? qs(f.totalText) : QString(), kTextMm,
                    false, Align::End);
        canvas.text(y, kTotalTo, kSummaryTo, qs(platform::summaryText(f, dp)), kTextMm, false,
                    Align::End);
        for (int row = 1; row <= record::kRows; ++row) {
            const double from = kSummaryTo + (row - 1) * kClassMm;
            // Rows count from 1, the shares array from 0.
            canvas.text(y, from, from + kClassMm, shareCell(line.shares[row - 1], dp), kTextMm,
                        false, Align::End);
        }
        // A fixed pitch: 38 lines take 190 mm. kLineMm and kSummaryLinesPerPage must be changed
        // together or a full page runs over.
        y += canvas.mm(kLineMm);
    }
    canvas.rule(y);
}

// The chart's frame: its title above, its area below; returns the area.
QRectF chartArea(ReportCanvas& canvas, double& y, const QString& title) {
    y += canvas.text(y, 0, kTextWidthMm, title, 3.6, true) + canvas.mm(1);
    // The first 14 mm stay free for the trend's value labels; the stacked chart keeps the same
    // inset so that the shifts line up.
    const QRectF area = canvas.column(y, canvas.mm(kChartMm), 14, kTextWidthMm);
    QPainter& p = canvas.painter();
    p.save();
    p.setPen(QPen(Qt::black, canvas.mm(0.25)));
    p.drawRect(area);
    p.restore();
    // y is already below the chart when the area is returned; callers draw by the area alone.
    y += canvas.mm(kChartMm + 6);
    return area;
}

// The shifts from the reading direction's start, oldest first.
double slotX(const ReportCanvas& canvas, const QRectF& area, std::size_t i, std::size_t count) {
    // The count must not be 0. Of four shifts the first stands at one eighth of the width, the
    // second at three eighths, each in the middle of its slot.
    const double slot = area.width() / static_cast<double>(count);
    const double offset = (static_cast<double>(i) + 0.5) * slot;
    return canvas.look().rightToLeft() ? area.right() - offset : area.left() + offset;
}

void drawTrend(ReportCanvas& canvas, const platform::ShiftSummary& lines, double& y) {
    const ReportLook& look = canvas.look();
    const QRectF area = chartArea(canvas, y, look.text(report_text::kTrend));
    std::vector<std::pair<std::size_t, double>> points;
    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        const ShiftFigures& f = lines.lines[i].shift->figures;
        // A single infinite or NaN figure would spoil the scale for all the others. Each point
        // keeps its shift's index, so a shift left out leaves its slot empty and the line runs
        // across it.
        if (f.summaryShown && f.summary.isNumeric() && std::isfinite(f.summary.toDouble()))
            points.emplace_back(i, f.summary.toDouble());
    }
    // The empty frame stays, and y has already moved on, so the next chart keeps its place.
    if (points.empty())
        return;
    // Starting both at 0 keeps zero on the scale: figures from 40 to 55 are drawn on 0 to 55, not
    // stretched over the full height.
    double low = 0, high = 0;
    for (const auto& [i, v] : points)
        low = std::min(low, v), high = std::max(high, v);
    // Happens when every figure is 0; yOf would otherwise divide by zero.
    if (high == low)
        high = low + 1;
    const auto yOf = [&](double v) {
        // The highest figure reaches 90 % of the height. On a scale of 0 to 50, a 25 lies at 45 %.
        return area.bottom() - (v - low) / (high - low) * area.height() * 0.9;
    };
    const char dp = look.decimalPoint();
    // Level with the highest figure, 10 % below the top, less half the label's 4 mm.
    const double labelTop = area.top() + area.height() * 0.1 - canvas.mm(2);
    const QRectF labels = canvas.column(0, 0, 0, 13);
    QPainter& p = canvas.painter();
    p.setFont(canvas.font(2.6, false));
    // Without AlignAbsolute, Qt would swap right for left in a right-to-left layout.
    p.drawText(QRectF(labels.left(), labelTop, labels.width(), canvas.mm(4)),
               Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute,
               canvas.value(QString::fromStdString(Value(high).toText(dp))));
    p.drawText(QRectF(labels.left(), area.bottom() - canvas.mm(4), labels.width(), canvas.mm(4)),
               Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute,
               canvas.value(QString::fromStdString(Value(low).toText(dp))));
    QPainterPath path;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const QPointF at(slotX(canvas, area, points[k].first, lines.lines.size()),
                         yOf(points[k].second));
        k == 0 ? path.moveTo(at) : path.lineTo(at);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kTrendColour, canvas.mm(0.6)));
    // Drawn before the brush is set, because drawPath would fill the area under the line with it.
    p.drawPath(path);
    p.setBrush(kTrendColour);
    // The dots also make a single figure visible, for which the path has no line to draw.
    for (const auto& [i, v] : points)
        p.drawEllipse(QPointF(slotX(canvas, area, i, lines.lines.size()), yOf(v)), canvas.mm(0.7),
                      canvas.mm(0.7));
    p.restore();
}

void drawStackedShares(ReportCanvas& canvas, const platform::ShiftSummary& lines, double& y) {
    const QRectF area = chartArea(canvas, y, canvas.look().text(report_text::kClassShares));
    const double slot = area.width() / static_cast<double>(lines.lines.size());
    QPainter& p = canvas.painter();
    p.save();
    p.setClipRect(area); // rounded shares may add up to a little over 100 %
    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        const double centre = slotX(canvas, area, i, lines.lines.size());
        double bottom = area.bottom();
        for (int row = 1; row <= record::kRows; ++row) {
            // A missing share adds no height, so that shift's stack simply ends lower.
            const double share = lines.lines[i].shares[row - 1].value_or(0);
            const double height = std::clamp(share, 0.0, 100.0) / 100 * area.height();
            p.fillRect(QRectF(centre - slot * 0.35, bottom - height, slot * 0.7, height),
                       classColour(row));
            // The next class starts on top of this one: after 30 %, a share of 50 % covers 30 to
            // 80 %. Class 1 is at the bottom.
            bottom -= height;
        }
    }
    p.restore();
}

void drawLegend(ReportCanvas& canvas, const platform::ShiftSummary& lines, double y) {
    constexpr double kColumnMm = kTextWidthMm / 2;
    for (int row = 1; row <= record::kRows; ++row) {
        // Two columns of four, by whole-number division: class 6 goes to the second column, second
        // line.
        const double from = ((row - 1) / 4) * kColumnMm;
        const double top = y + canvas.mm(((row - 1) % 4) * kLineMm);
        canvas.painter().fillRect(canvas.column(top + canvas.mm(1), canvas.mm(3), from, from + 3),
                                  classColour(row));
        const QString caption = qs(lines.captions[row - 1]);
        // The number is the one heading the class's column in the table; without a caption it
        // stands alone.
        canvas.text(top, from + 5, from + kColumnMm - 2,
                    QString::number(row) + (caption.isEmpty() ? QString() : "  " + caption),
                    kTextMm, false);
    }
}

} // namespace

int summaryPageCount(std::size_t shifts) {
    if (shifts < 2)
        return 0;
    // Rounded up to full table pages, plus the chart page: 38 shifts take 2 pages, 39 take 3.
    return static_cast<int>((shifts + kSummaryLinesPerPage - 1) / kSummaryLinesPerPage) + 1;
}

void drawSummaryPage(ReportCanvas& canvas, const SummaryPages& summary,
                     const platform::ShiftSummary& lines, int index) {
    double y = drawSummaryHeading(canvas, summary, lines);
    // Without the chart page, which comes last: for 50 shifts, indexes 0 and 1 are tables and 2 is
    // the charts.
    const int tablePages = summaryPageCount(lines.lines.size()) - 1;
    if (index < tablePages) {
        drawTablePage(canvas, lines, y, static_cast<std::size_t>(index) * kSummaryLinesPerPage);
        return;
    }
    drawTrend(canvas, lines, y);
    drawStackedShares(canvas, lines, y);
    drawLegend(canvas, lines, y);
}

} // namespace rotavist::qt
