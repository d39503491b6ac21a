// The control's costs on the sample line: one production-data event on a sheet already read,
// a shift change with sheets on disk, start-up to the first shown figures, and the layout
// file reader on a 5000-line file.
#include "floors.h"
#include "latency_samples.h"
#include "rotavist/core/config/ini_reader.h"
#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/core/control/shift_record.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/line/line_host.h"
#include "support/temp_line.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using bench::reportPercentiles;
using bench::wallSeconds;

// Passes every call to a sheet-reading object and keeps the sink of the production data, so
// the benchmark can raise its event without touching the file. With alternate records set,
// the production data's reads take turns among them, as if the sheet had changed.
class KeptSink : public DataAcquisitionObject {
public:
    KeptSink(std::shared_ptr<DataAcquisitionObject> inner,
             std::shared_ptr<DataAcquisitionSink> sink, DataAcquisitionSink*& production,
             const std::vector<Value>& alternates)
        : m_inner(std::move(inner)), m_sink(std::move(sink)), m_production(production),
          m_alternates(alternates) {}
    void Open(const std::string& link, std::int32_t mode, std::int32_t interval) override {
        m_isProduction = link.ends_with(record::kProductionRanges);
        if (m_isProduction)
            m_production = m_sink.get();
        m_inner->Open(link, mode, interval);
    }
    void Close() override { m_inner->Close(); }
    void ReadRange(std::int32_t index, Value& data, std::int32_t a, std::int32_t b,
                   std::int32_t c) override {
        if (m_isProduction && !m_alternates.empty()) {
            data = m_alternates[m_turn++ % m_alternates.size()];
            return;
        }
        m_inner->ReadRange(index, data, a, b, c);
    }

private:
    std::shared_ptr<DataAcquisitionObject> m_inner;
    std::shared_ptr<DataAcquisitionSink> m_sink;
    DataAcquisitionSink*& m_production;
    const std::vector<Value>& m_alternates;
    bool m_isProduction = false;
    std::size_t m_turn = 0;
};

struct ShownLine {
    ShownLine() : host({line.path(), {}}, loop) {
        host.platform().setAcquisitionFactory([this](std::shared_ptr<DataAcquisitionSink> sink) {
            return std::make_shared<KeptSink>(host.platform().createSheetObject(sink), sink,
                                              production, alternates);
        });
        host.createControl();
        host.show();
        loop.runUntilIdle();
    }
    testing::DeployedLine line;
    HeadlessEventLoop loop;
    LineHost host;
    DataAcquisitionSink* production = nullptr;
    std::vector<Value> alternates;
};

// The floor of the paths that are ours alone is a stat of the sheet, the cheapest look at the
// file system there is; their instruction counts (callgrind) are the figure to compare.
void reportStatFloor(benchmark::State& state, const ShownLine& shown, double secondsEach) {
    bench::reportFloor(state, secondsEach, bench::statFloor(shown.line.sheet("VRX1_1d")));
}

void productionDataEventUnchanged(benchmark::State& state) {
    ShownLine shown;
    const double begin = wallSeconds();
    for (auto _ : state)
        shown.production->OnNewData();
    reportStatFloor(state, shown,
                    (wallSeconds() - begin) / static_cast<double>(state.iterations()));
}
BENCHMARK(productionDataEventUnchanged);

// Two records that differ in every row's duration, the total and the summary figure, so
// each event rewrites times, bar widths and captions.
void productionDataEventChanged(benchmark::State& state) {
    ShownLine shown;
    Value first = Value::array(2, 10);
    Value second = Value::array(2, 10);
    for (int r = 0; r < 8; ++r) {
        first.set(0, r, Value(50.0 * (r + 1)));
        second.set(0, r, Value(50.0 * (r + 1)));
        first.set(1, r, Value::date((r + 1) / 1440.0));
        second.set(1, r, Value::date((9 - r) / 1440.0));
    }
    first.set(1, 9, Value(143.7));
    second.set(1, 9, Value(151.2));
    shown.alternates = {first, second};
    const double begin = wallSeconds();
    for (auto _ : state)
        shown.production->OnNewData();
    reportStatFloor(state, shown,
                    (wallSeconds() - begin) / static_cast<double>(state.iterations()));
}
BENCHMARK(productionDataEventChanged);

void shiftChange(benchmark::State& state) {
    ShownLine shown;
    int key = 2;
    const double begin = wallSeconds();
    for (auto _ : state) {
        shown.host.perform(parseOperatorAction("press:" + std::to_string(key)));
        shown.loop.runUntilIdle();
        key = key == 2 ? 3 : 2;
    }
    reportStatFloor(state, shown,
                    (wallSeconds() - begin) / static_cast<double>(state.iterations()));
}
BENCHMARK(shiftChange)->Unit(benchmark::kMicrosecond);

// What an operator waits for when the logger writes: from the rename of a new sheet over the
// shown one to its summary figure in the display, headless. Goal: under 100 us at the 90th
// percentile (the painted frame in the Qt benchmark; a 60 Hz frame is 16.7 ms). Its floor, a
// rename waking a thread blocked on inotify, is sampled before and after the iterations.
void renameToFigureWritten(benchmark::State& state) {
    ShownLine shown;
    const auto sheet = shown.line.sheet("VRX1_1d");
    const auto temporary = sheet.parent_path() / ".VRX1_1d.csv.tmp";
    const std::string original = testing::readFile(sheet);
    const std::string lastLine = ",,,Average speed /min,118.3";
    const auto at = original.find(lastLine);
    if (at == std::string::npos) {
        state.SkipWithError("the sample sheet has no summary line");
        return;
    }
    const auto* summary = dynamic_cast<const SceneLabel*>(shown.host.scene().find("DurchZahl"));
    std::vector<double> samples;
    std::vector<double> floors;
    bench::sampleInotifyWake(floors);
    long written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string figure = std::to_string(100 + ++written % 800);
        testing::writeFile(temporary,
                           original.substr(0, at) + ",,,Average speed /min," + figure + "\r\n");
        state.ResumeTiming();
        const double begin = wallSeconds();
        std::filesystem::rename(temporary, sheet);
        while (summary->caption() != figure)
            shown.loop.runUntilIdle();
        samples.push_back(wallSeconds() - begin);
    }
    bench::sampleInotifyWake(floors);
    bench::reportFloor(state, bench::median(samples), bench::median(floors));
    reportPercentiles(state, samples);
}
BENCHMARK(renameToFigureWritten)->Unit(benchmark::kMicrosecond);

// CPU time of the thread from creating the host to the first figures shown. Wall time would
// mostly measure the kernel: each iteration's tear-down closes an inotify descriptor, which
// takes 2-26 ms in back-to-back loops, far more than the start-up itself.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void startUpToFirstFigures(benchmark::State& state) {
    testing::TempLine line;
    std::vector<double> samples;
    for (auto _ : state) {
        const double begin = threadCpuSeconds();
        HeadlessEventLoop loop;
        LineHost host({line.path(), {}}, loop);
        host.createControl();
        host.show();
        loop.runUntilIdle();
        samples.push_back(threadCpuSeconds() - begin);
        state.SetIterationTime(samples.back());
    }
    bench::reportFloor(state, bench::median(samples), bench::statFloor(line.path() / "data"));
}
BENCHMARK(startUpToFirstFigures)->UseManualTime()->Unit(benchmark::kMillisecond);

void layoutFileOf5000Lines(benchmark::State& state) {
    testing::TempLine line;
    std::string text;
    for (int i = 1; i <= 4990; ++i)
        text += "; filler line " + std::to_string(i) + "\r\n";
    text += "[Footer]\r\nF1=Standard\\F_Overview.gif\r\n";
    line.write("big.ini", text);
    HeadlessEventLoop loop;
    LineHost host({line.path(), {}}, loop);
    const auto path = (line.path() / "big.ini").string();
    for (auto _ : state) {
        OpenIni(host.context(), path, FilePath::AsGiven, IfMissing::Silent);
        benchmark::DoNotOptimize(InputIniString(host.context(), "Footer", "F1", IfMissing::Silent));
        CloseIni(host.context());
    }
}
BENCHMARK(layoutFileOf5000Lines)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rotavist::platform
