// The printable shift report on white A4 pages: for several shifts first the summary pages,
// then a page per shift with its heading, table and bar chart (the panel's picture only when
// asked for), every page with its number and when the report was made. Texts come from the
// line's current language, right to left where that language is written so.
#pragma once

#include "rotavist/platform/line/line_host.h"
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/report_look.h"
#include "rotavist/qt/report_shift_page.h"
#include "rotavist/qt/report_summary_pages.h"

#include <QDateTime>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rotavist::qt {

class RotavistWidget;

// The page of what the widget's control shows now: its figures as its state holds them.
ReportPage shownPage(platform::LineHost& host);

class ShiftReport {
public:
    // The pages a report of that many shifts has, the summary's included.
    static int pageCount(std::size_t shifts);

    // Starts a report of `pages` pages in a temporary file for `file` (an --out: see
    // output_file.h). Throws std::runtime_error naming the file when it cannot be written.
    ShiftReport(const std::filesystem::path& file, QDateTime made, ReportLook look, int pages);
    ~ShiftReport(); // without finish the temporary is removed and the file left as it was
    ShiftReport(const ShiftReport&) = delete;
    ShiftReport& operator=(const ShiftReport&) = delete;

    // The summary's pages, summaryPageCount of its shifts.
    void addSummary(const SummaryPages& summary);
    // A shift's page; with a panel, its picture as the widget paints it now.
    void addPage(const ReportPage& page, RotavistWidget* panel = nullptr);
    // Ends the report and puts it in place of the file. Throws std::runtime_error naming the
    // file, or when the pages drawn are not those planned; the old file then stays as it was.
    void finish();

    int pages() const { return m_pages; }
    const ReportLook& look() const { return m_look; }

private:
    ReportCanvas nextPage();
    void endPage(ReportCanvas& canvas);

    struct Writer;
    QDateTime m_made;
    ReportLook m_look;
    int m_planned;
    std::unique_ptr<Writer> m_writer;
    int m_pages = 0;
};

// The pages of these shifts with the panel's picture, each with the display of a control
// started on the line for it: machine, shift key and selection text are set as process
// variables before its start-up. Throws std::invalid_argument for an archived shift where the
// line has no archive key, platform::LineError for a line that cannot be used.
void addPanelPages(ShiftReport& report, const platform::LineOptions& line, QtEventLoop& loop,
                   std::int16_t machine, const std::vector<std::string>& shifts);

} // namespace rotavist::qt
