/*
 * Lays out one shift's page from top to bottom: heading, optional panel picture, table, bars. The
 * height y is passed on in the painter's units, while places across the page are given in
 * millimetres from the side where reading starts. canvas.text returns the height it took, which
 * moves y on; drawPanel also returns a height, but drawTable and drawBars return the new y.
 * shiftSpan is the one place where date and times become moments, and both the times and the time
 * zone in the heading rest on it.
 */
#include "rotavist/qt/report_shift_page.h"

#include "rotavist/platform/figures/export_fields.h"
#include "rotavist/platform/figures/shift_name.h"
#include "rotavist/qt/report_frame.h"
#include "rotavist/qt/report_palette.h"
#include "rotavist/qt/rotavist_widget.h"

#include <QTimeZone>

#include <cmath>

namespace rotavist::qt {

namespace {

using report_text::kDate;
using report_text::kDuration;
using report_text::kLine;
using report_text::kMachine;
using report_text::kNoFigures;
using report_text::kNone;
using report_text::kRowHeading;
using report_text::kShare;
using report_text::kShift;
using report_text::kSummaryHeading;
using report_text::kTimes;
using report_text::kTimeZone;
using report_text::kTitle;
using report_text::kTotal;

constexpr double kTextMm = 3.6;
constexpr double kRowMm = 6.2;
// The table's columns, mm from the reading direction's start.
constexpr double kNumberTo = 8, kCaptionTo = 112, kDurationTo = 148;
// The bar chart: a bar per row, its length the share of the whole width.
constexpr double kBarFrom = 10, kBarWidth = 150, kBarMm = 4.5, kBarPitchMm = 6.5;
// What the body under the heading takes besides the panel, at most.
constexpr double kBodyMm = 140;

QString qs(const std::string& text) {
    return QString::fromStdString(platform::validUtf8(text));
}

// The serial is a wall-clock reading without a zone; the zone of the computer that makes the
// report is attached here.
QDateTime localTime(double serial) {
    const DateParts p = Value::splitDate(serial);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second),
                     QTimeZone::systemTimeZone());
}

std::vector<ReportFact> facts(const ReportCanvas& canvas, const ReportPage& page) {
    const ReportLook& look = canvas.look();
    const ShiftFigures& f = page.shift.figures;
    const QString none = look.text(kNone);
    QString shift = qs(platform::shiftName(page.shift));
    if (platform::archiveText(page.shift))
        shift += " (" + look.text(report_text::kArchived) + ")";
    // The zone is asked for at the shift's start, so a report made after a clock change still goes
    // by the shift's own day. Without date or times the present moment has to do.
    const auto span = shiftSpan(f);
    return {{look.text(kLine), page.lineName.empty() ? none : qs(page.lineName)},
            {look.text(kMachine), machineText(page)},
            {look.text(kShift), shift},
            {look.text(kDate), f.date ? qs(platform::shownDay(*f.date)) : none},
            {look.text(kTimes), timesText(f, none)},
            {look.text(kTimeZone),
             span ? zoneText(span->start) : zoneText(QDateTime::currentDateTime())}};
}

// The panel as it looks at the line's resolution, as vectors, within the width and height.
double drawPanel(ReportCanvas& canvas, RotavistWidget& panel, double y, double heightMm) {
    const QSize pixels = panel.controlPixelSize();
    // The caller's free height can come out negative on a full page; the panel is then left out
    // and takes no height.
    if (pixels.width() <= 0 || pixels.height() <= 0 || heightMm <= 0)
        return 0;
    QPainter& p = canvas.painter();
    // The smaller scale wins so that the whole panel fits undistorted. If the width would allow
    // 0.2 mm a pixel and the height only 0.1, an 800 by 600 panel becomes 80 by 60 mm and is
    // centred across the page.
    const double scale =
        std::min(canvas.mm(kTextWidthMm) / pixels.width(), canvas.mm(heightMm) / pixels.height());
    const double width = pixels.width() * scale;
    p.save();
    const QRectF full = canvas.column(y, 0, 0, kTextWidthMm);
    // Moved before scaling, so the offset counts in page units; clip and frame after it count in
    // panel pixels.
    p.translate(full.left() + (full.width() - width) / 2, y);
    p.scale(scale, scale);
    p.setClipRect(QRect(QPoint(0, 0), pixels));
    p.setLayoutDirection(Qt::LeftToRight); // the display lays itself out
    // Draws what the widget shows at this moment, a message still waiting for the operator
    // included.
    panel.paintFrame(p, QRect(QPoint(0, 0), pixels));
    p.restore();
    return pixels.height() * scale + canvas.mm(5);
}

double drawTable(ReportCanvas& canvas, const ShiftFigures& f, double y) {
    const ReportLook& look = canvas.look();
    const char dp = look.decimalPoint();
    using Align = ReportCanvas::Align;
    canvas.text(y, 0, kNumberTo, QStringLiteral("#"), kTextMm, true);
    canvas.text(y, kNumberTo, kCaptionTo, look.text(kRowHeading), kTextMm, true);
    canvas.text(y, kCaptionTo, kDurationTo, look.text(kDuration), kTextMm, true, Align::End);
    // The four headings share one y, so only the last cell moves it on.
    y += canvas.text(y, kDurationTo, kTextWidthMm, look.text(kShare), kTextMm, true, Align::End);
    canvas.rule(y);
    y += canvas.mm(0.8);
    for (const auto& row : f.rows) {
        canvas.text(y, 0, kNumberTo, QString::number(row.row), kTextMm, false);
        canvas.text(y, kCaptionTo, kDurationTo, qs(row.durationText), kTextMm, false, Align::End);
        // A row without a share leaves the cell blank, which keeps "not known" apart from a share
        // of zero.
        canvas.text(y, kDurationTo, kTextWidthMm,
                    row.sharePercent ? qs(platform::shareText(row.sharePercent, dp)) + " %"
                                     : QString(),
                    kTextMm, false, Align::End);
        // The caption decides the row's height: one taller than 6.2 mm pushes the next row down.
        // It ends 2 mm early to stay clear of the duration.
        const double height = canvas.text(y, kNumberTo, kCaptionTo - 2, qs(row.caption), kTextMm,
                                          false, Align::Start, 2);
        y += std::max(height, canvas.mm(kRowMm));
    }
    canvas.rule(y);
    y += canvas.mm(0.8);
    canvas.text(y, kNumberTo, kCaptionTo, look.text(kTotal), kTextMm, true);
    // The label stays even when the control shows no total; only the figure is blank.
    y += canvas.text(y, kCaptionTo, kDurationTo, f.totalShown ? qs(f.totalText) : QString(),
                     kTextMm, true, Align::End);
    canvas.text(y, kNumberTo, kCaptionTo, look.text(kSummaryHeading), kTextMm, true);
    y += canvas.text(y, kCaptionTo, kDurationTo, qs(platform::summaryText(f, dp)), kTextMm, true,
                     Align::End);
    return y + canvas.mm(6);
}

double drawBars(ReportCanvas& canvas, const ShiftFigures& f, double y) {
    const ReportLook& look = canvas.look();
    QPainter& p = canvas.painter();
    y += canvas.text(y, 0, kTextWidthMm, look.text(report_text::kClassShares), kTextMm, true);
    y += canvas.mm(1.5);
    for (const auto& row : f.rows) {
        // Clamped for the bar's length only; the figure printed beside it is the share as it was
        // read.
        const double share = row.sharePercent ? std::clamp(*row.sharePercent, 0.0, 100.0) : 0;
        canvas.text(y, 0, kNumberTo, QString::number(row.row), kTextMm, false);
        // 100 % is 150 mm. A share of 37.5 % gives 56.25 mm, so the bar ends at 66.25 mm and its
        // figure starts at 67.75 mm.
        const double length = kBarWidth * share / 100;
        // Sets the bar 0.25 mm below the row's y, (6.2 - 4.5) / 2 - 0.6, to sit level with the row
        // number.
        const QRectF bar = canvas.column(y + canvas.mm((kRowMm - kBarMm) / 2 - 0.6),
                                         canvas.mm(kBarMm), kBarFrom, kBarFrom + length);
        p.fillRect(bar, classColour(row.row));
        if (row.sharePercent)
            canvas.text(y, kBarFrom + length + 1.5, kBarFrom + length + 30,
                        qs(platform::shareText(row.sharePercent, look.decimalPoint())) + " %", 3,
                        false);
        y += canvas.mm(kBarPitchMm);
    }
    // The axis the bars start from.
    canvas.painter().save();
    canvas.painter().setPen(QPen(Qt::black, canvas.mm(0.3)));
    const double axis = canvas.x(kBarFrom - 0.3);
    // Here y is already below the last bar, so the axis goes back up one pitch per row: 52 mm for
    // eight rows.
    p.drawLine(QPointF(axis, y - canvas.mm(kBarPitchMm) * f.rows.size()), QPointF(axis, y));
    canvas.painter().restore();
    return y;
}

} // namespace

// Reads only designation and machine, so the summary pages can call it with an otherwise empty
// ReportPage.
QString machineText(const ReportPage& page) {
    return qs(page.designation) + " (" + QString::number(page.machine) + ")";
}

std::optional<ShiftSpan> shiftSpan(const ShiftFigures& f) {
    if (!f.date || !f.start || !f.end)
        return std::nullopt;
    // Only the whole part of the date and the fractions of the times count, whatever else the
    // serials carry.
    const double day = std::floor(*f.date);
    const double start = *f.start - std::floor(*f.start);
    double end = *f.end - std::floor(*f.end);
    // 22:00 to 06:00 is 0.9167 and 0.25; the end becomes 1.25, the next morning. Equal times make
    // a shift of 24 hours, not an empty one.
    if (end <= start)
        end += 1; // over midnight
    return ShiftSpan{localTime(day + start), localTime(day + end)};
}

QString timesText(const ShiftFigures& f, const QString& none) {
    const auto span = shiftSpan(f);
    if (!span)
        return none;
    QString text = span->start.toString(QStringLiteral("HH:mm")) + " – " +
                   span->end.toString(QStringLiteral("HH:mm"));
    // A shift from 14:00 to midnight gets the date too, because its end is 00:00 of the next day.
    if (span->end.date() != span->start.date())
        text += " (" + span->end.toString(QStringLiteral("dd.MM.yyyy")) + ")";
    return text;
}

void drawShiftPage(ReportCanvas& canvas, const ReportPage& page, RotavistWidget* panel) {
    double y = drawHeading(canvas, canvas.look().text(kTitle), facts(canvas, page));
    if (panel != nullptr) {
        // The height left, turned into millimetres, less the footer and the 140 mm kept for table
        // and bars. The panel only gets what remains, so it cannot push the figures off the page.
        const double free = (canvas.bottom() - y) / canvas.unit() - kFooterMm - kBodyMm;
        y += drawPanel(canvas, *panel, y, free);
    }
    const ShiftFigures& f = page.shift.figures;
    // Tested after the panel is drawn: a faulty record still gets heading and picture, and one
    // sentence replaces table and bars.
    if (f.recordFaulty) {
        canvas.text(y, 0, kTextWidthMm, canvas.look().text(kNoFigures), kTextMm, false,
                    ReportCanvas::Align::Start, 3);
        return;
    }
    y = drawTable(canvas, f, y);
    drawBars(canvas, f, y);
}

} // namespace rotavist::qt
