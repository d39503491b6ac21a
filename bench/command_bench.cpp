// The rotavist command as a whole process, as a user or a script runs it: CPU time and peak
// memory of `show` on a copy of the sample line, of plain `show` on the bundled sample where it
// is, and of `show` on a line whose current sheet is 8 MB. Goals: `show` on the sample under
// 8 ms CPU and 12 MiB, plain `show` within 1.2 times the first, and under 30 MiB on the 8 MB
// sheet. Most of a run is the loader and the kernel: the dynamic libraries linked in are the
// floor.
#include "support/temp_line.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using rotavist::testing::TempLine;

// Runs `rotavist show` with the arguments through child_usage; its CPU time (user and system)
// and peak resident memory in KiB, or false when it did not end with status 0.
bool runShow(const std::string& arguments, double& cpu, long& peakKiB) {
    const std::string command =
        std::string("'") + ROTAVIST_CHILD_USAGE + "' '" + ROTAVIST_BINARY + "' show" + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    int status = -1;
    const int read = std::fscanf(pipe, "%d %lf %ld", &status, &cpu, &peakKiB);
    return pclose(pipe) == 0 && read == 3 && status == 0;
}

// Each iteration's time is the child's CPU time; the counter is its peak memory in MiB.
void showProcess(benchmark::State& state, const std::string& arguments) {
    long peak = 0;
    for (auto _ : state) {
        double cpu = 0;
        long peakKiB = 0;
        if (!runShow(arguments, cpu, peakKiB)) {
            state.SkipWithError("rotavist show failed");
            return;
        }
        state.SetIterationTime(cpu);
        peak = std::max(peak, peakKiB);
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}

std::string on(const TempLine& line) {
    return " --line '" + line.path().string() + "'";
}

void showOnTheSample(benchmark::State& state) {
    TempLine line;
    showProcess(state, on(line));
}
BENCHMARK(showOnTheSample)->UseManualTime()->Unit(benchmark::kMillisecond);

// No --line: the sample that comes with the command, read where it is.
void showOnTheBundledSample(benchmark::State& state) {
    showProcess(state, "");
}
BENCHMARK(showOnTheBundledSample)->UseManualTime()->Unit(benchmark::kMillisecond);

// The current shift's sheet with 8 MB of log lines below its figures.
void showOnAnEightMegabyteSheet(benchmark::State& state) {
    TempLine line;
    std::string text = line.read("data/VRX1_1d.csv");
    while (text.size() < 8'000'000)
        text += "log,2026-12-22 06:00:00,\"note, quoted\",12.5,VRX1,ok\r\n";
    line.write("data/VRX1_1d.csv", text);
    showProcess(state, on(line));
}
BENCHMARK(showOnAnEightMegabyteSheet)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
