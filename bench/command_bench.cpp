// The rotavist command as a whole process, as a user or a script runs it: CPU time and peak
// memory of `show` on the sample line and on a line whose current sheet is 8 MB. Goals: `show`
// on the sample under 8 ms CPU and 12 MiB, and under 30 MiB on the 8 MB sheet. Most of a run
// is the loader and the kernel: the dynamic libraries linked in are the floor.
#include "support/temp_line.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using rotavist::testing::TempLine;

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

// Runs `rotavist show --line DIR` with its output discarded; the child's CPU time (user and
// system) and peak resident memory in KiB, or false when it did not end with status 0.
bool runShow(const std::string& line, double& cpu, long& peakKiB) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string binary = ROTAVIST_BINARY;
    std::string command = "show";
    std::string option = "--line";
    std::string dir = line;
    char* argv[] = {binary.data(), command.data(), option.data(), dir.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, binary.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return false;
    cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Each iteration's time is the child's CPU time; the counter is its peak memory in MiB.
void showProcess(benchmark::State& state, const TempLine& line) {
    long peak = 0;
    for (auto _ : state) {
        double cpu = 0;
        long peakKiB = 0;
        if (!runShow(line.path().string(), cpu, peakKiB)) {
            state.SkipWithError("rotavist show failed");
            return;
        }
        state.SetIterationTime(cpu);
        peak = std::max(peak, peakKiB);
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}

void showOnTheSample(benchmark::State& state) {
    TempLine line;
    showProcess(state, line);
}
BENCHMARK(showOnTheSample)->UseManualTime()->Unit(benchmark::kMillisecond);

// The current shift's sheet with 8 MB of log lines below its figures.
void showOnAnEightMegabyteSheet(benchmark::State& state) {
    TempLine line;
    std::string text = line.read("data/VRX1_1d.csv");
    while (text.size() < 8'000'000)
        text += "log,2026-12-22 06:00:00,\"note, quoted\",12.5,VRX1,ok\r\n";
    line.write("data/VRX1_1d.csv", text);
    showProcess(state, line);
}
BENCHMARK(showOnAnEightMegabyteSheet)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
