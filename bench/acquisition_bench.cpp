// Cost of the sheet-reading data acquisition: parsing a sheet, reading a range, a sheet change
// travelling through the headless loop to OnNewData, and a whole change on sheets of 400 B to
// 8 MB.
#include "floors.h"
#include "latency_samples.h"
#include "rotavist/platform/acquisition/sheet.h"
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/file_sheet_sources.h"
#include "support/counting_sink.h"
#include "support/temporary_directory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace rotavist;
using namespace rotavist::platform;
namespace fs = std::filesystem;

// The layout the line writes; `extraLines` rows of filler make a larger sheet.
std::string sheetText(double summary, int extraLines = 0) {
    std::string text = "Production data\r\nMachine,VRX1\r\nDesignation,M1\r\nShift,1\r\n\r\n\r\n"
                       "Date,2026-12-22\r\nShift time,06:00:00,14:00:00\r\n\r\n\r\n\r\n"
                       ",,,Speed class,Time\r\n";
    for (int k = 0; k < 8; ++k) {
        text += ",,,\"" + std::to_string(k * 50) + "-" + std::to_string(k * 50 + 50) +
                " /min\",00:" + std::to_string(10 + k) + ":00\r\n";
    }
    text += ",,,Total,01:48:00\r\n,,,Average speed /min," + std::to_string(summary) + "\r\n";
    for (int line = 0; line < extraLines; ++line) {
        text += "log," + std::to_string(line) + ",2026-12-22 06:00:00,\"note, quoted\",12.5\r\n";
    }
    return text;
}

using bench::reportPercentiles;
using bench::wallSeconds;
using rotavist::testing::CountingSink;
using rotavist::testing::shared;
using rotavist::testing::TemporaryDirectory;
using rotavist::testing::writeFile;

void BM_ParseSheet(benchmark::State& state) {
    const std::string text = sheetText(143.7, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Sheet sheet = Sheet::parse(text, "bench");
        benchmark::DoNotOptimize(sheet);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSheet)->Arg(0)->Arg(5000);

void BM_ReadRange(benchmark::State& state) {
    TemporaryDirectory directory;
    writeFile(directory.path() / "VRX1_1d.csv", sheetText(143.7));
    HeadlessEventLoop loop;
    CountingSink sink;
    SheetDataAcquisition object(loop, {directory.path(), directory.path()}, shared(sink));
    object.Open("VRX1_1d!B7,B8-C8,D13-E22", 0, 5000);
    loop.runUntilIdle();
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Value data;
        object.ReadRange(index, data, -1, 1, 0);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_ReadRange)->Arg(0)->Arg(2);

// From a sheet written in place to OnNewData delivered, waited for as the product waits: the
// notification (or, without it, the next poll), the settle time that lets the writer finish
// and the posted event. Writing the sheet is not timed. The time is therefore the settle time
// (150 ms) plus what the loop adds: beyond_settle_us (median) is that addition.
void BM_ChangeToEvent(benchmark::State& state) {
    constexpr std::int32_t kPollMs = 20;
    TemporaryDirectory directory;
    const fs::path sheet = directory.path() / "VRX1_1d.csv";
    writeFile(sheet, sheetText(0));
    HeadlessEventLoop loop(HeadlessEventLoop::Options{state.range(0) != 0});
    CountingSink sink;
    SheetDataAcquisition object(loop, {directory.path(), directory.path()}, shared(sink));
    object.Open("VRX1_1d!D13-E22", 0, kPollMs);
    loop.runUntilIdle();
    sink.onEvent = [&] { loop.quit(); };
    long written = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        writeFile(sheet, sheetText(static_cast<double>(++written) + 1000));
        state.ResumeTiming();
        const double begin = wallSeconds();
        loop.runFor(std::chrono::seconds(2));
        samples.push_back(wallSeconds() - begin);
        if (sink.events != written + 1) {
            state.SkipWithError("the write was not announced exactly once within 2 s");
            return;
        }
    }
    // One more settle time: no late second event for the last write.
    loop.runFor(SheetReading::kDefaultSettle * 2);
    if (sink.events != written + 1) {
        state.SkipWithError("a write was announced twice");
        return;
    }
    reportPercentiles(state, samples);
    std::sort(samples.begin(), samples.end());
    const double settle = std::chrono::duration<double>(SheetReading::kDefaultSettle).count();
    state.counters["beyond_settle_us"] = (samples[samples.size() / 2] - settle) * 1e6;
}
BENCHMARK(BM_ChangeToEvent)
    ->ArgName("notification")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);

// What every change writes untimed when sizes are compared: a little more than the largest
// sheet.
constexpr std::size_t kWrittenPerChange = 8'100'000;

// A sheet change as the control sees it: the line replaces the sheet by a rename, both objects
// of the shift get their event and read the shift data and the record. Writing the sheet is
// not timed. Goal: under 30 us CPU on the sample sheet alone (extra_lines:0/padded:0).
//
// Sizes are compared with the same untimed work beside each (padded:1): after the rename, a
// filler file in a folder of its own brings what the change wrote to 8.1 MB. Without it a
// large sheet pays for the megabytes the benchmark has just written (caches it pushed out,
// page cache being written back), not for its rows: alone, an 8 MB sheet costs about three
// times the sample, padded the same. Goal: a 7 MB sheet (137000) within twice the padded
// sample: only the lines up to the record's last row are read. The floor is a stat of the
// sheet, the least a change can cost.
void BM_SheetChange(benchmark::State& state) {
    TemporaryDirectory directory;
    TemporaryDirectory elsewhere;
    const fs::path sheet = directory.path() / "VRX1_1d.csv";
    const fs::path temporary = directory.path() / ".VRX1_1d.csv.tmp";
    const int extraLines = static_cast<int>(state.range(0));
    const bool padded = state.range(1) != 0;
    writeFile(sheet, sheetText(0, extraLines));
    HeadlessEventLoop loop;
    CountingSink sink;
    FileSheetSources sources(loop, {directory.path(), directory.path()},
                             SheetReading::kDefaultSettle);
    const auto shift = std::make_shared<SheetDataAcquisition>(loop, sources.create(), shared(sink));
    const auto data = std::make_shared<SheetDataAcquisition>(loop, sources.create(), shared(sink));
    shift->Open("VRX1_1d!B7,B8-C8", 0, 5000);
    data->Open("VRX1_1d!D13-E22", 0, 5000);
    loop.runUntilIdle();
    long written = 0;
    // Made and freed untimed: freeing megabytes costs the kernel more than the change itself.
    std::string text;
    const std::string filler(kWrittenPerChange, 'f');
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        text = sheetText(static_cast<double>(++written), extraLines);
        writeFile(temporary, text);
        fs::rename(temporary, sheet);
        if (padded) {
            std::ofstream(elsewhere.path() / "filler", std::ios::binary | std::ios::trunc)
                .write(filler.data(), static_cast<std::streamsize>(
                                          filler.size() - std::min(text.size(), filler.size())));
        }
        state.ResumeTiming();
        const double begin = wallSeconds();
        loop.runUntilIdle();
        Value date, times, record;
        shift->ReadRange(0, date, -1, 1, 0);
        shift->ReadRange(1, times, -1, 1, 0);
        data->ReadRange(0, record, -1, 1, 0);
        if (record.at(1, 9).toDouble() != static_cast<double>(written))
            state.SkipWithError("the record is not the one written");
        benchmark::DoNotOptimize(record);
        samples.push_back(wallSeconds() - begin);
    }
    if (sink.events != 2 * (written + 1)) {
        state.SkipWithError("an event was lost or doubled");
    }
    state.counters["sheet_bytes"] = static_cast<double>(text.size());
    bench::reportFloor(state, bench::median(samples), bench::statFloor(sheet));
}
// Extra lines 0: the sample's 400 B; 16000: 0.8 MB; 110000: 5.6 MB; 137000: 7.0 MB; 157000:
// 8.05 MB, near the 8 MiB limit. Writing megabytes takes milliseconds untimed, so those run a
// fixed number of changes.
BENCHMARK(BM_SheetChange)
    ->ArgNames({"extra_lines", "padded"})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheetChange)
    ->ArgNames({"extra_lines", "padded"})
    ->ArgsProduct({{0, 16000, 110000, 137000, 157000}, {1}})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

} // namespace
