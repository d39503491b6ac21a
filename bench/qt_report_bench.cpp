// Cost of a one-shift PDF report: a control started on the shift, its display drawn as
// vectors with the table of its figures, the file written and put in place.
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/shift_report.h"
#include "support/temp_line.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rotavist;
using rotavist::testing::TempLine;

void BM_OneShiftReport(benchmark::State& state) {
    TempLine line;
    qt::QtEventLoop loop;
    const auto file = line.path() / "report.pdf";
    for (auto _ : state) {
        qt::ShiftReport report(file, QDateTime::currentDateTime());
        qt::addShiftPages(report, {line.path(), {}}, loop, 1, {"3"});
        report.finish();
    }
}
BENCHMARK(BM_OneShiftReport)->Unit(benchmark::kMillisecond);

} // namespace
