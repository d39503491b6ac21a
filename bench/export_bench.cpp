// Cost of an export: every archived shift of a machine read through the line's
// data-acquisition objects and written as CSV, JSON or an Excel workbook, in the long form and
// as the summary, on an archive of 1000 generated shifts.
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/figures/shift_export.h"
#include "rotavist/platform/figures/text_exports.h"
#include "rotavist/platform/figures/xlsx_export.h"
#include "support/temp_line.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

using namespace rotavist;
using namespace rotavist::platform;
using rotavist::testing::TempLine;

constexpr int kShifts = 1000;

// The sample's layout with durations that differ from shift to shift.
std::string archivedSheet(int n, const std::string& date) {
    std::string text = "Production data\r\nMachine,VRX1\r\nDesignation,M1\r\nShift,1\r\n\r\n\r\n"
                       "Date," +
                       date +
                       "\r\nShift time,06:00:00,14:00:00\r\n\r\n\r\n\r\n"
                       ",,,Speed class,Time\r\n";
    for (int k = 0; k < 8; ++k) {
        char duration[16];
        std::snprintf(duration, sizeof duration, "0%d:%02d:%02d", k % 3, (n + 7 * k) % 60,
                      (n * k) % 60);
        text += ",,,\"" + std::to_string(k * 50) + "-" + std::to_string(k * 50 + 50) + " /min\"," +
                duration + "\r\n";
    }
    text += ",,,Total,\r\n,,,Average speed /min," + std::to_string(100 + n % 97) + ".5\r\n";
    return text;
}

// A copy of the sample line whose archive holds 1000 shifts of machine 1: three a day.
struct Archive {
    TempLine line;
    Archive() {
        const auto folder = line.path() / "drives/d/Archiv/VRX";
        for (int n = 0; n < kShifts; ++n) {
            const int day = n / 3; // from 2023-01-01, 28-day months keep the dates simple
            const int year = 23 + day / (12 * 28), month = 1 + day / 28 % 12, dom = 1 + day % 28;
            char name[64], date[16];
            std::snprintf(name, sizeof name, "dM1_%02d%02d%02d_%02d.csv", year, month, dom,
                          n % 3 + 1);
            std::snprintf(date, sizeof date, "20%02d-%02d-%02d", year, month, dom);
            line.write(folder / name, archivedSheet(n, date));
        }
    }
};

Archive& archive() {
    static Archive a;
    return a;
}

GatheredShifts gather(HeadlessEventLoop& loop, LinePlatform& platform) {
    ShiftSheets sheets(platform, 1);
    ShiftChoice choice;
    choice.archived = true;
    auto gathered =
        gatherShifts(sheets, choice, [&](std::size_t, std::size_t) { loop.runUntilIdle(); });
    if (gathered.shifts.shifts.size() < kShifts)
        throw std::runtime_error("the archive lacks shifts");
    return gathered;
}

void BM_ExportArchive(benchmark::State& state) {
    const auto& line = archive().line;
    const auto format = state.range(0);
    const auto workbook = line.path() / "export.xlsx";
    for (auto _ : state) {
        HeadlessEventLoop loop;
        LinePlatform platform(line.path(), loop);
        const auto gathered = gather(loop, platform);
        if (format == 0)
            benchmark::DoNotOptimize(csvExport(gathered.shifts, {}));
        else if (format == 1)
            benchmark::DoNotOptimize(jsonExport(gathered.shifts));
        else
            xlsxExport(gathered.shifts, workbook);
    }
    state.SetItemsProcessed(state.iterations() * kShifts);
    state.SetLabel(format == 0 ? "csv" : format == 1 ? "json" : "xlsx");
}
BENCHMARK(BM_ExportArchive)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// export --summary: the same shifts read, one line per shift written.
void BM_ExportSummary(benchmark::State& state) {
    const auto& line = archive().line;
    const auto format = state.range(0);
    const auto workbook = line.path() / "summary.xlsx";
    for (auto _ : state) {
        HeadlessEventLoop loop;
        LinePlatform platform(line.path(), loop);
        const auto gathered = gather(loop, platform);
        if (format == 0)
            benchmark::DoNotOptimize(csvSummary(gathered.shifts, {}));
        else if (format == 1)
            benchmark::DoNotOptimize(jsonSummary(gathered.shifts));
        else
            xlsxExport(gathered.shifts, workbook, true);
    }
    state.SetItemsProcessed(state.iterations() * kShifts);
    state.SetLabel(format == 0 ? "csv" : format == 1 ? "json" : "xlsx");
}
BENCHMARK(BM_ExportSummary)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
