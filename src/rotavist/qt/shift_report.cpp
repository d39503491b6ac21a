#include "rotavist/qt/shift_report.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/core/control/text_keys.h"
#include "rotavist/core/control/variable_names.h"
#include "rotavist/platform/figures/export_fields.h"
#include "rotavist/platform/figures/replace_file.h"
#include "rotavist/qt/rotavist_widget.h"
#include "rotavist/qt/text_direction.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace rotavist::qt {

namespace {

// A report text: its key in the language tables and the English a table without it gets.
struct Text {
    const char* key;
    const char* english;
};

constexpr Text kTitle{"Rotavist.Report.Title", "Shift report"};
constexpr Text kMachine{"Rotavist.Report.Machine", "Machine"};
constexpr Text kShift{"Rotavist.Report.Shift", "Shift"};
constexpr Text kArchived{"Rotavist.Report.Archived", "archived shift"};
constexpr Text kDate{"Rotavist.Report.Date", "Date"};
constexpr Text kTimes{"Rotavist.Report.Times", "Times"};
constexpr Text kDuration{"Rotavist.Report.Duration", "Duration"};
constexpr Text kShare{"Rotavist.Report.Share", "Share"};
constexpr Text kTotal{"Rotavist.Report.Total", "Total"};
constexpr Text kNoFigures{"Rotavist.Report.NoFigures", "No production figures could be read."};
constexpr Text kMade{"Rotavist.Report.Made", "Report made"};
// The display's own headings.
constexpr Text kRowHeading{names::kHeadingTextKey, "Speed class"};
constexpr Text kSummaryHeading{names::kSummaryTextKey, "Summary"};

constexpr double kMarginMm = 15;

QString qs(const std::string& text) {
    return QString::fromStdString(platform::validUtf8(text));
}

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
    const RotavistControl* control = host.control();
    if (control == nullptr)
        return page;
    const ControlState& s = control->state();
    page.machine = s.AktuelleMaschine;
    page.designation = s.MaschinenBez;
    const bool archived =
        s.AngewaehlteSchicht == 8 && s.ArchivMaxAgeInDays != 0 && s.DateForArchive.size() > 1;
    page.shift = archived ? s.DateForArchive : std::to_string(s.AngewaehlteSchicht);
    // What the display shows: the record unless it is faulty, date and times unless missing.
    page.figures = shiftFigures(s.DatenFehler ? Value() : s.Daten,
                                s.DatumFehler ? Value() : oneCell(s.SchichtDatum),
                                s.ZeitFehler ? Value() : twoCells(s.SchichtBeginn, s.SchichtEnde),
                                host.context().decimalPoint());
    return page;
}

struct ShiftReport::Writer {
    platform::ReplacementFile file;
    QPdfWriter pdf;
    QPainter painter;

    explicit Writer(const std::filesystem::path& out)
        : file(out), pdf(QString::fromStdString(file.temporary().string())) {}
};

ShiftReport::ShiftReport(const std::filesystem::path& file, QDateTime made)
    : m_made(std::move(made)), m_writer(std::make_unique<Writer>(file)) {
    QPdfWriter& pdf = m_writer->pdf;
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                  QPageLayout::Millimeter));
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("Rotavist"));
    pdf.setTitle(QString::fromUtf8(kTitle.english));
}

ShiftReport::~ShiftReport() {
    if (m_writer && m_writer->painter.isActive())
        m_writer->painter.end();
}

void ShiftReport::addPage(RotavistWidget& display, const ReportPage& page) {
    QPainter& p = m_writer->painter;
    if (m_pages == 0) {
        if (!p.begin(&m_writer->pdf))
            throw std::runtime_error("cannot write the report");
    } else if (!m_writer->pdf.newPage()) {
        throw std::runtime_error("cannot add a page to the report");
    }
    ++m_pages;

    platform::LineHost& host = display.host();
    const auto& languages = host.languages();
    const auto text = [&](const Text& t) {
        try {
            return qs(languages.text(t.key));
        } catch (const Failure&) {
            return QString::fromUtf8(t.english);
        }
    };
    QString fontFamily = QStringLiteral("DejaVu Sans");
    const bool rightToLeft = readsRightToLeft(host);
    try {
        fontFamily = qs(languages.current().fontName);
    } catch (const Failure&) {
    }

    const QRectF area = p.viewport();
    const double unit = area.width() / 180; // one mm of the 180 mm text width
    p.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const auto font = [&](double mm, bool bold) {
        QFont f(fontFamily);
        f.setPixelSize(static_cast<int>(mm * unit));
        f.setBold(bold);
        return f;
    };
    // Absolute: the painter's direction would mirror them once more.
    const Qt::Alignment start =
        (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    const Qt::Alignment end =
        (rightToLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
    // A column from a to b of the text width, counted from the reading direction's start.
    // A value written left to right (a time, a share, a Latin caption) keeps its order inside
    // right-to-left text.
    const auto value = [&](const QString& v) { return keptInOrder(v, rightToLeft); };
    const auto column = [&](double top, double height, double from, double to) {
        const double left = rightToLeft ? area.width() - to * unit : from * unit;
        return QRectF(area.left() + left, top, (to - from) * unit, height);
    };

    double y = area.top();
    p.setPen(Qt::black);
    p.setFont(font(7, true));
    const QString machine = qs(page.designation) + " (" + QString::number(page.machine) + ")";
    p.drawText(column(y, 10 * unit, 0, 180), start, text(kTitle) + " – " + value(machine));
    y += 12 * unit;

    // The display, scaled to the text width, as vectors.
    const QSize pixels = display.controlPixelSize();
    if (pixels.width() > 0 && pixels.height() > 0) {
        const double scale = area.width() / pixels.width();
        p.save();
        p.translate(area.left(), y);
        p.scale(scale, scale);
        p.setClipRect(QRect(QPoint(0, 0), pixels));
        p.setLayoutDirection(Qt::LeftToRight); // the display lays itself out
        display.paintFrame(p, QRect(QPoint(0, 0), pixels));
        p.restore();
        y += pixels.height() * scale + 8 * unit;
    }

    const ShiftFigures& f = page.figures;
    const double line = 6.5 * unit;
    const auto fact = [&](const QString& name, const QString& shown) {
        p.setFont(font(3.6, true));
        p.drawText(column(y, line, 0, 40), start, name);
        p.setFont(font(3.6, false));
        p.drawText(column(y, line, 40, 180), start, value(shown));
        y += line;
    };
    fact(text(kMachine), machine);
    fact(text(kShift), page.shift.size() == 1
                           ? QString::fromStdString(page.shift)
                           : QString::fromStdString(page.shift) + " (" + text(kArchived) + ")");
    const QString none = QStringLiteral("none");
    fact(text(kDate), f.date ? qs(platform::dayText(f.date)) : none);
    fact(text(kTimes),
         f.start ? qs(platform::timeText(f.start) + " - " + platform::timeText(f.end)) : none);
    y += 4 * unit;

    if (f.recordFaulty) {
        p.setFont(font(3.6, false));
        p.drawText(column(y, line, 0, 180), start, text(kNoFigures));
        y += line;
    } else {
        p.setFont(font(3.6, true));
        p.drawText(column(y, line, 0, 110), start, text(kRowHeading));
        p.drawText(column(y, line, 110, 150), end, text(kDuration));
        p.drawText(column(y, line, 150, 180), end, text(kShare));
        y += line;
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setFont(font(3.6, false));
        const char dp = host.context().decimalPoint();
        for (const auto& row : f.rows) {
            p.drawText(column(y, line, 0, 110), start, value(qs(row.caption)));
            p.drawText(column(y, line, 110, 150), end, value(qs(row.durationText)));
            p.drawText(column(y, line, 150, 180), end,
                       row.sharePercent
                           ? value(qs(platform::shareText(row.sharePercent, dp)) + " %")
                           : QString());
            y += line;
        }
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setFont(font(3.6, true));
        p.drawText(column(y, line, 0, 110), start, text(kTotal));
        p.drawText(column(y, line, 110, 150), end,
                   f.totalShown ? value(qs(f.totalText)) : QString());
        y += line;
        p.drawText(column(y, line, 0, 110), start, text(kSummaryHeading));
        p.drawText(column(y, line, 110, 150), end, value(qs(platform::summaryText(f, dp))));
        y += line;
    }

    p.setFont(font(3, false));
    p.drawText(column(area.bottom() - line, line, 0, 180), start,
               text(kMade) + " " + value(m_made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
}

void ShiftReport::finish() {
    if (m_pages == 0)
        throw std::runtime_error("the report has no page");
    if (!m_writer->painter.end())
        throw std::runtime_error("cannot write the report");
    m_writer->file.commit();
}

void addShiftPages(ShiftReport& report, const platform::LineOptions& line, QtEventLoop& loop,
                   std::int16_t machine, const std::vector<std::string>& shifts) {
    for (const auto& shift : shifts) {
        const bool archived = shift.size() > 1;
        platform::LineOptions options = line;
        options.variables.emplace_back(names::kAktuelleMaschine, Value(machine));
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
        loop.runUntilIdle();
        widget.show();
        loop.runUntilIdle();
        if (archived && host.control()->state().ArchivMaxAgeInDays == 0)
            throw std::invalid_argument("the line keeps no archive key (ArchivMaxAgeInDays is "
                                        "0): its display cannot show archived shift " +
                                        shift);
        report.addPage(widget, shownPage(host));
    }
}

} // namespace rotavist::qt
