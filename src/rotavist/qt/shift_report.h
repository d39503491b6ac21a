// The printable shift report: one A4 page per shift, the display as it looks at the line's
// resolution drawn as vectors, and under it the table of rows with durations and shares, the
// total, the summary, the machine, shift, date and times, and when the report was made. Texts
// come from the line's current language, right to left where that language is written so.
#pragma once

#include "rotavist/core/control/shift_figures.h"
#include "rotavist/platform/line/line_host.h"
#include "rotavist/qt/qt_event_loop.h"

#include <QDateTime>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rotavist::qt {

class RotavistWidget;

// What one page shows besides the display.
struct ReportPage {
    std::int16_t machine = 0;
    std::string designation;
    std::string shift; // "1".."8" or the archive text DDMMYYSS
    ShiftFigures figures;
};

// The page of what the widget's control shows now: its figures as its state holds them.
ReportPage shownPage(platform::LineHost& host);

class ShiftReport {
public:
    // Starts the report in a temporary file for `file` (an --out: see output_file.h); made is
    // printed on every page. Throws std::runtime_error naming the file when it cannot be written.
    ShiftReport(const std::filesystem::path& file, QDateTime made);
    ~ShiftReport(); // without finish the temporary is removed and the file left as it was
    ShiftReport(const ShiftReport&) = delete;
    ShiftReport& operator=(const ShiftReport&) = delete;

    // A new page with the display as the widget paints it now and the page's table, its texts
    // in the current language of the widget's host.
    void addPage(RotavistWidget& display, const ReportPage& page);
    // Ends the report and puts it in place of the file. Throws std::runtime_error naming the
    // file; the old file then stays as it was.
    void finish();

    int pages() const { return m_pages; }

private:
    struct Writer;
    QDateTime m_made;
    std::unique_ptr<Writer> m_writer;
    int m_pages = 0;
};

// The pages of these shifts, each with the display of a control started on the line for it:
// machine, shift key and selection text are set as process variables before its start-up.
// Throws std::invalid_argument for an archived shift where the line has no archive key,
// platform::LineError for a line that cannot be used.
void addShiftPages(ShiftReport& report, const platform::LineOptions& line, QtEventLoop& loop,
                   std::int16_t machine, const std::vector<std::string>& shifts);

} // namespace rotavist::qt
