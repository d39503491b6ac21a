// Cost of PDF reports: one shift's page, and the summary report of a month of archived shifts
// (90 shifts: the table and chart pages, then a page per shift), each read from the sheets,
// drawn and put in place.
#include "rotavist/platform/figures/shift_export.h"
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/shift_report.h"
#include "support/temp_line.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

namespace {

using namespace rotavist;
using rotavist::testing::TempLine;

void writeReport(const TempLine& line, qt::QtEventLoop& loop, const platform::ShiftChoice& choice,
                 std::size_t expected) {
    platform::LinePlatform platform(line.path(), loop);
    platform::ShiftSheets sheets(platform, 1);
    const auto gathered = platform::gatherShifts(sheets, choice);
    const auto& shifts = gathered.shifts;
    if (shifts.shifts.size() != expected)
        throw std::runtime_error("the line lacks shifts");
    qt::ShiftReport report(line.path() / "report.pdf", QDateTime::currentDateTime(),
                           qt::lookOf(platform), qt::ShiftReport::pageCount(shifts.shifts.size()));
    if (shifts.shifts.size() > 1)
        report.addSummary({platform.settings().name, shifts});
    for (const auto& shift : shifts.shifts)
        report.addPage({platform.settings().name, shifts.machine, shifts.designation, shift});
    report.finish();
}

void BM_OneShiftReport(benchmark::State& state) {
    TempLine line;
    qt::QtEventLoop loop;
    platform::ShiftChoice choice;
    choice.keys = {3};
    for (auto _ : state)
        writeReport(line, loop, choice, 1);
}
BENCHMARK(BM_OneShiftReport)->Unit(benchmark::kMillisecond);

// Thirty days of three shifts, copies of one archived sheet under the month's names.
void BM_MonthSummaryReport(benchmark::State& state) {
    TempLine line;
    const auto archive = line.path() / "drives/d/Archiv/VRX";
    const auto model = archive / "dM1_261221_02.csv";
    for (int day = 1; day <= 30; ++day)
        for (int shift = 1; shift <= 3; ++shift) {
            char name[32];
            std::snprintf(name, sizeof name, "dM1_2711%02d_%02d.csv", day, shift);
            std::filesystem::copy_file(model, archive / name);
        }
    qt::QtEventLoop loop;
    platform::ShiftChoice choice;
    choice.archived = true;
    choice.from = platform::Day{2027, 11, 1};
    choice.to = platform::Day{2027, 11, 30};
    for (auto _ : state)
        writeReport(line, loop, choice, 90);
}
BENCHMARK(BM_MonthSummaryReport)->Unit(benchmark::kMillisecond);

} // namespace
