/*
 * Writes archived shifts of one machine to a PDF without needing a display. The choice and the
 * output are checked first, then the line is opened, the shifts are gathered, and the pages are
 * drawn from what was gathered. Shifts that could not be used are named on standard error and
 * affect the exit status, and exceptions end as a message and kBadInput.
 */
#include "window_entries.h"

#include "progress_line.h"
#include "rotavist/platform/figures/output_file.h"
#include "rotavist/qt/shift_report.h"

#include <QApplication>

#include <iostream>
#include <optional>
#include <stdexcept>

namespace rotavist::app::window {
namespace {

int writeReport(int& argc, char** argv, const ReportArguments& a) {
    const platform::ShiftChoice choice = a.choice();
    // Refused before the application and the line are set up, so a mistaken call ends early.
    if (platform::isTerminal(a.out))
        throw std::invalid_argument("a report is a binary PDF: give --out FILE.pdf or redirect "
                                    "standard output");
    // Filled only if no application exists yet. Being declared first, it is destroyed after the
    // loop, the platform and the report, which may need it until then.
    std::optional<QApplication> app;
    if (QCoreApplication::instance() == nullptr) {
        // Must come before the QApplication is constructed, since Qt picks its platform plugin
        // there.
        qputenv("QT_QPA_PLATFORM", "offscreen"); // a report needs no display
        app.emplace(argc, argv);
    }
    qt::QtEventLoop loop;
    platform::LinePlatform platform(a.lineDir(), loop);
    const auto broker = a.broker(platform, loop);
    const std::int16_t machine = a.machineOn(platform);
    platform::ShiftSheets sheets(platform, machine);
    ProgressLine progress("report", "archived shifts read");
    const auto gathered = platform::gatherShifts(sheets, choice, progress);
    for (const auto& skipped : gathered.skipped)
        std::cerr << "rotavist report: skipped " << skipped << "\n";
    if (gathered.shifts.shifts.empty()) {
        std::cerr << "rotavist report: nothing reported"
                  << (gathered.nothingBecause.empty() ? "" : ": " + gathered.nothingBecause)
                  << "\n";
        return kBadInput;
    }
    const auto& shifts = gathered.shifts.shifts;
    const std::string& lineName = platform.settings().name;
    qt::ShiftReport report(a.out, QDateTime::currentDateTime(), qt::lookOf(platform),
                           qt::ShiftReport::pageCount(shifts.size()));
    // A single shift gets no summary: 1 shift starts with its own page, 2 shifts start with the
    // summary.
    if (shifts.size() > 1)
        report.addSummary({lineName, gathered.shifts});
    ProgressLine pages("report", "pages drawn");
    platform::LineOptions line{platform.lineDir(), {}};
    line.broker = {a.mqtt, ""};
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        if (a.withPanel)
            qt::addPanelPages(report, line, loop, machine, {shifts[i].shift});
        else
            report.addPage({lineName, machine, gathered.shifts.designation, shifts[i]});
        pages(i + 1, shifts.size());
    }
    report.finish();
    // The condition groups as (empty or allowSkipped) ? 0 : 1. The PDF is already finished here,
    // so with one shift skipped the others are still in it and the status is 1, or 0 with
    // allowSkipped.
    return gathered.skipped.empty() || a.allowSkipped ? 0 : 1;
}

} // namespace

int report(const ReportArguments& arguments, int& argc, char** argv) {
    try {
        return writeReport(argc, argv, arguments);
    } catch (const std::invalid_argument& e) {
        // invalid_argument derives from logic_error, not runtime_error, so it needs this handler
        // of its own.
        std::cerr << "rotavist report: " << e.what() << "\n";
    } catch (const std::runtime_error& e) {
        // Unusable line, unknown machine, malformed choice, a file that cannot be written.
        std::cerr << "rotavist report: " << e.what() << "\n";
    }
    return kBadInput;
}

} // namespace rotavist::app::window
