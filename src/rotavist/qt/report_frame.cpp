/*
 * Draws the parts repeated on a report's pages. The heading is laid out downwards from the top and
 * returns the y where the page's own content may start; the footer is placed upwards from the
 * bottom, inside the kFooterMm that content has to leave free.
 */
#include "rotavist/qt/report_frame.h"

#include <QTimeZone>

namespace rotavist::qt {

namespace {

constexpr double kTitleMm = 6.5;
constexpr double kFactMm = 3.4;
constexpr double kLabelMm = 27;
constexpr double kHalfMm = kTextWidthMm / 2;

} // namespace

double drawHeading(ReportCanvas& canvas, const QString& title,
                   const std::vector<ReportFact>& facts) {
    double y = canvas.top();
    y += canvas.text(y, 0, kTextWidthMm, title, kTitleMm, true);
    y += canvas.mm(1);
    canvas.rule(y, 0, kTextWidthMm, 0.4);
    y += canvas.mm(2);
    for (std::size_t i = 0; i < facts.size(); i += 2) {
        // The row is as high as the tallest of its labels and values, so one that wraps to two
        // lines pushes the next row down.
        double height = 0;
        for (std::size_t k = i; k < std::min(i + 2, facts.size()); ++k) {
            // k - i is 0 or 1: the second fact starts at 90 mm, its label running to 116 and its
            // value from 117 to 178. An odd last fact fills only the first half.
            const double from = (k - i) * kHalfMm;
            height = std::max(height, canvas.text(y, from, from + kLabelMm - 1, facts[k].first,
                                                  kFactMm, true, ReportCanvas::Align::Start, 2));
            height = std::max(height,
                              canvas.text(y, from + kLabelMm, from + kHalfMm - 2, facts[k].second,
                                          kFactMm, false, ReportCanvas::Align::Start, 2));
        }
        y += height;
    }
    y += canvas.mm(2);
    canvas.rule(y);
    return y + canvas.mm(4);
}

void drawFooter(ReportCanvas& canvas, int page, int pages, const QDateTime& made) {
    const ReportLook& look = canvas.look();
    // The text starts 9 - 3 = 6 mm above the bottom, with the rule 1 mm higher.
    const double y = canvas.bottom() - canvas.mm(kFooterMm) + canvas.mm(3);
    canvas.rule(y - canvas.mm(1));
    const QString numbered =
        look.text(report_text::kPage).arg(QString::number(page), QString::number(pages));
    canvas.text(y, 0, 60, numbered, 3, false);
    const QString when =
        made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + " " + zoneText(made);
    canvas.text(y, 60, kTextWidthMm, look.text(report_text::kMade) + " " + canvas.value(when), 3,
                false, ReportCanvas::Align::End);
}

QString zoneText(const QDateTime& at) {
    const QString abbreviation = at.timeZoneAbbreviation();
    const QString offset = at.timeZone().displayName(at, QTimeZone::OffsetName);
    if (abbreviation.isEmpty() || abbreviation == offset)
        return offset;
    // An abbreviation that already says UTC stands alone: "UTC" with "UTC+00:00" gives "UTC".
    if (offset.isEmpty() || offset == QLatin1String("UTC") ||
        abbreviation.startsWith(QLatin1String("UTC")))
        return abbreviation;
    return abbreviation + ", " + offset;
}

} // namespace rotavist::qt
