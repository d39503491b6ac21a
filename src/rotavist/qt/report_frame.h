// What every page of a shift report has: the heading with its title and facts, and the footer
// with the page number and when the report was made.
#pragma once

#include "rotavist/qt/report_canvas.h"

#include <QDateTime>

#include <utility>
#include <vector>

namespace rotavist::qt {

using ReportFact = std::pair<QString, QString>; // label, value

// Draws the title and the facts two by two; returns the y below them.
double drawHeading(ReportCanvas& canvas, const QString& title,
                   const std::vector<ReportFact>& facts);

// The footer's height above the text area's bottom, kept free by the pages.
inline constexpr double kFooterMm = 9;
void drawFooter(ReportCanvas& canvas, int page, int pages, const QDateTime& made);

// "CET, UTC+01:00" of the machine's zone at that time; "UTC" once.
QString zoneText(const QDateTime& at);

} // namespace rotavist::qt
