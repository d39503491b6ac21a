// What every page of a shift report reads in the line's language: its texts (each from the
// language tables, English only where a table lacks the key), its font and its direction.
#pragma once

#include "rotavist/platform/components/language_service.h"
#include "rotavist/platform/line/line_host.h"

#include <QString>

#include <map>
#include <string>

namespace rotavist::qt {

// A report text: its key in the language tables and the English a table without it gets.
struct ReportText {
    const char* key;
    const char* english;
};

namespace report_text {
inline constexpr ReportText kTitle{"Rotavist.Report.Title", "Shift report"};
inline constexpr ReportText kCompared{"Rotavist.Report.Compared", "Shifts compared"};
inline constexpr ReportText kLine{"Rotavist.Report.Line", "Line"};
inline constexpr ReportText kMachine{"Rotavist.Report.Machine", "Machine"};
inline constexpr ReportText kShift{"Rotavist.Report.Shift", "Shift"};
inline constexpr ReportText kArchived{"Rotavist.Report.Archived", "archived shift"};
inline constexpr ReportText kDate{"Rotavist.Report.Date", "Date"};
inline constexpr ReportText kTimes{"Rotavist.Report.Times", "Times"};
inline constexpr ReportText kTimeZone{"Rotavist.Report.TimeZone", "Time zone"};
inline constexpr ReportText kDuration{"Rotavist.Report.Duration", "Duration"};
inline constexpr ReportText kShare{"Rotavist.Report.Share", "Share"};
inline constexpr ReportText kTotal{"Rotavist.Report.Total", "Total"};
inline constexpr ReportText kNone{"Rotavist.Report.None", "none"};
inline constexpr ReportText kNoFigures{"Rotavist.Report.NoFigures",
                                       "No production figures could be read."};
inline constexpr ReportText kTrend{"Rotavist.Report.Trend", "Summary figure over the shifts"};
inline constexpr ReportText kClassShares{"Rotavist.Report.ClassShares",
                                         "Shares of the speed classes"};
inline constexpr ReportText kPage{"Rotavist.Report.Page", "Page %1 of %2"};
inline constexpr ReportText kMade{"Rotavist.Report.Made", "Report made"};
// The display's own headings.
inline constexpr ReportText kRowHeading{"VRX_Speed.11", "Speed class"};
inline constexpr ReportText kSummaryHeading{"VRX_Speed.21", "Summary"};
} // namespace report_text

class ReportLook {
public:
    // The current language of the service; arabic as the line's resolution says.
    ReportLook(const platform::LanguageService& languages, bool arabic, char decimalPoint);

    QString text(const ReportText& text) const;
    const QString& fontFamily() const { return m_fontFamily; }
    bool rightToLeft() const { return m_rightToLeft; }
    char decimalPoint() const { return m_decimalPoint; }

private:
    std::map<std::string, std::string> m_texts;
    QString m_fontFamily = QStringLiteral("DejaVu Sans");
    bool m_rightToLeft;
    char m_decimalPoint;
};

// The look of what the host's control shows now.
ReportLook lookOf(platform::LineHost& host);
// The look of a line without a control: its language tables and its line.json language.
ReportLook lookOf(const platform::LinePlatform& platform);

} // namespace rotavist::qt
