/*
 * Draws shift reports as PDF pages into an output file that is committed only at the end, and
 * gathers the figures for a page from a running control. The caller fixes the page count when it
 * constructs a ShiftReport, adds the summary and the shift pages, then calls finish. Each page
 * passes through nextPage, which starts and counts it, and endPage, which draws the footer with
 * the planned total. addPanelPages starts a separate control for each shift and adds its page with
 * the display's picture.
 */
#include "rotavist/qt/shift_report.h"

#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/core/control/variable_names.h"
#include "rotavist/platform/figures/output_file.h"
#include "rotavist/qt/report_frame.h"
#include "rotavist/qt/rotavist_widget.h"
#include "rotavist/qt/text_direction.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace rotavist::qt {

namespace {

constexpr double kMarginMm = 15;

// A date/time range of one cell, as a data-acquisition object delivers it.
Value oneCell(const Value& value) {
    Value cells = Value::array(1, 1);
    cells.set(0, 0, value);
    return cells;
}

Value twoCells(const Value& first, const Value& second) {
    Value cells = Value::array(2, 1);
    cells.set(0, 0, first);
    cells.set(1, 0, second);
    return cells;
}

} // namespace

ReportPage shownPage(platform::LineHost& host) {
    ReportPage page;
    page.lineName = host.platform().settings().name;
    const RotavistControl* control = host.control();
    // Without a control the page carries the line's name and nothing else.
    if (control == nullptr)
        return page;
    const ControlState& s = control->state();
    page.machine = s.AktuelleMaschine;
    page.designation = s.MaschinenBez;
    // Key 8 counts as archived only if the line keeps an archive and the text is longer than one
    // character. With key 8 and an empty text the shift is named "8".
    const bool archived =
        s.AngewaehlteSchicht == 8 && s.ArchivMaxAgeInDays != 0 && s.DateForArchive.size() > 1;
    page.shift.shift = archived ? s.DateForArchive : std::to_string(s.AngewaehlteSchicht);
    // What the display shows: the record unless it is faulty, date and times unless missing.
    page.shift.figures = shiftFigures(
        s.DatenFehler ? Value() : s.Daten, s.DatumFehler ? Value() : oneCell(s.SchichtDatum),
        s.ZeitFehler ? Value() : twoCells(s.SchichtBeginn, s.SchichtEnde),
        host.context().decimalPoint());
    return page;
}

// The order of the members matters. The PDF is opened on the path that file gives, so file is
// built first; destruction runs backwards, so the painter goes before its device and the file
// last.
struct ShiftReport::Writer {
    platform::OutputFile file;
    QPdfWriter pdf;
    QPainter painter;

    explicit Writer(const std::filesystem::path& out)
        : file(out), pdf(QString::fromStdString(file.file().string())) {}
};

int ShiftReport::pageCount(std::size_t shifts) {
    return summaryPageCount(shifts) + static_cast<int>(shifts);
}

ShiftReport::ShiftReport(const std::filesystem::path& file, QDateTime made, ReportLook look,
                         int pages)
    : m_made(std::move(made)), m_look(std::move(look)), m_planned(pages),
      m_writer(std::make_unique<Writer>(file)) {
    QPdfWriter& pdf = m_writer->pdf;
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                  QPageLayout::Millimeter));
    // The first page begins only in nextPage, so the layout and resolution set here already hold
    // for it. The margins leave 180 mm of the A4 width, about 4252 units at 600 per inch.
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("Rotavist"));
    pdf.setTitle(m_look.text(report_text::kTitle));
}

// When an exception cuts the report short the painter is still active; it is ended while the PDF
// and the file exist. After a successful finish there is nothing left to end.
ShiftReport::~ShiftReport() {
    if (m_writer && m_writer->painter.isActive())
        m_writer->painter.end();
}

ReportCanvas ShiftReport::nextPage() {
    QPainter& p = m_writer->painter;
    // Footers already drawn were given the planned total, so a surplus page is refused before
    // anything of it is drawn.
    if (m_pages == m_planned)
        throw std::logic_error("the report has more pages than planned");
    // Beginning to paint opens the first page by itself; calling newPage for it too would leave a
    // blank page in front.
    if (m_pages == 0) {
        if (!p.begin(&m_writer->pdf))
            throw std::runtime_error("cannot write the report");
    } else if (!m_writer->pdf.newPage()) {
        throw std::runtime_error("cannot add a page to the report");
    }
    ++m_pages;
    return ReportCanvas(p, m_look);
}

void ShiftReport::endPage(ReportCanvas& canvas) {
    drawFooter(canvas, m_pages, m_planned, m_made);
}

void ShiftReport::addSummary(const SummaryPages& summary) {
    // The number of pages follows the summary's lines, so it has to agree with what pageCount
    // counted for the shifts, or the checks against the planned total throw.
    const platform::ShiftSummary lines = platform::summarize(summary.shifts);
    for (int i = 0; i < summaryPageCount(lines.lines.size()); ++i) {
        ReportCanvas canvas = nextPage();
        drawSummaryPage(canvas, summary, lines, i);
        endPage(canvas);
    }
}

void ShiftReport::addPage(const ReportPage& page, RotavistWidget* panel) {
    ReportCanvas canvas = nextPage();
    drawShiftPage(canvas, page, panel);
    endPage(canvas);
}

void ShiftReport::finish() {
    if (m_pages == 0)
        throw std::runtime_error("the report has no page");
    if (m_pages != m_planned)
        throw std::logic_error("the report has " + std::to_string(m_pages) + " of its " +
                               std::to_string(m_planned) + " pages");
    // Ending the painter completes the PDF, so it has to succeed before the commit; a throw up to
    // here leaves the commit undone.
    if (!m_writer->painter.end())
        throw std::runtime_error("cannot write the report");
    m_writer->file.commit();
}

void addPanelPages(ShiftReport& report, const platform::LineOptions& line, QtEventLoop& loop,
                   std::int16_t machine, const std::vector<std::string>& shifts) {
    for (const auto& shift : shifts) {
        const bool archived = shift.size() > 1;
        // Each shift starts from a fresh copy of the line's options, so the variables set for one
        // do not pile up in the next.
        platform::LineOptions options = line;
        options.variables.emplace_back(names::kAktuelleMaschine, Value(machine));
        // A key such as "2" selects shift 2 with an empty archive text; a longer one selects 8 and
        // goes into the archive text whole. A single character that is no digit makes std::stoi
        // throw.
        options.variables.emplace_back(
            names::kAngewaehlteSchicht,
            Value(static_cast<std::int16_t>(archived ? 8 : std::stoi(shift))));
        options.variables.emplace_back(names::kDateForArchive,
                                       Value(archived ? shift : std::string()));
        // A host of its own: a scene holds the objects of one control's life.
        platform::LineHost host(std::move(options), loop);
        RotavistWidget::Options view;
        view.twipsPerPixel = host.platform().settings().twipsPerPixel;
        view.modalMessages = false;
        RotavistWidget widget(host, view);
        widget.setAttribute(Qt::WA_DontShowOnScreen);
        // Pending events run before the widget is shown and again after it, so that the state and
        // the picture are read once the display has settled.
        loop.runUntilIdle();
        widget.show();
        loop.runUntilIdle();
        // The value is part of the control's state, so it can be tested only after the start-up.
        // Without this test shownPage would name the shift "8" instead of by its archive text.
        if (archived && host.control()->state().ArchivMaxAgeInDays == 0)
            throw std::invalid_argument("the line keeps no archive key (ArchivMaxAgeInDays is "
                                        "0): its display cannot show archived shift " +
                                        shift);
        report.addPage(shownPage(host), &widget);
    }
}

} // namespace rotavist::qt
