// The rotavist command as a whole process, as a user or a script runs it: CPU time and peak
// memory of `show` on the sample line and on a line whose current sheet is 8 MB. Goals: `show`
// on the sample under 8 ms CPU and 12 MiB, and under 30 MiB on the 8 MB sheet. Most of a run
// is the loader and the kernel: the dynamic libraries linked in are the floor.
#include "support/temp_line.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using rotavist::testing::TempLine;

// Runs the command line through child_usage; its CPU time (user and system) and peak resident
// memory in KiB, or false when it did not end with status 0.
bool runChild(const std::string& commandLine, double& cpu, long& peakKiB) {
    const std::string command = std::string("'") + ROTAVIST_CHILD_USAGE + "' " + commandLine;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    int status = -1;
    const int read = std::fscanf(pipe, "%d %lf %ld", &status, &cpu, &peakKiB);
    return pclose(pipe) == 0 && read == 3 && status == 0;
}

// `rotavist show` with the arguments.
bool runShow(const std::string& arguments, double& cpu, long& peakKiB) {
    return runChild(std::string("'") + ROTAVIST_BINARY + "' show" + arguments, cpu, peakKiB);
}

// The floor of a whole process: one that only starts and ends (the median CPU of a few).
double processFloor() {
    std::vector<double> samples;
    for (int i = 0; i < 9; ++i) {
        double cpu = 0;
        long peakKiB = 0;
        if (runChild("/bin/true", cpu, peakKiB))
            samples.push_back(cpu);
    }
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// Each iteration's time is the child's CPU time; the counters are its peak memory in MiB and
// the floor, a process that only starts and ends, with the median as a multiple of it.
void showProcess(benchmark::State& state, const std::string& arguments) {
    long peak = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        double cpu = 0;
        long peakKiB = 0;
        if (!runShow(arguments, cpu, peakKiB)) {
            state.SkipWithError("rotavist show failed");
            return;
        }
        state.SetIterationTime(cpu);
        samples.push_back(cpu);
        peak = std::max(peak, peakKiB);
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    std::sort(samples.begin(), samples.end());
    const double floor = processFloor();
    state.counters["floor_us"] = floor * 1e6;
    state.counters["x_floor"] = floor > 0 ? samples[samples.size() / 2] / floor : 0;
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
