// `rotavist serve` at plant scale, as a whole process on loopback with a load client of our
// own: a sheet renamed under the server and the same change reaching 1, 100 and 1,000 viewers
// of one machine page (time to the last viewer's message, median and 99th percentile; the
// server's CPU per change and its resident memory), and the CPU of a server with 100 open
// viewers and no changes over a minute. Goals at 1,000 viewers: the last message within 20 ms
// at the 99th percentile, under 150 MiB; idle under 0.1 s of CPU a minute. The floor beside the
// change is a rename waking a thread blocked on inotify, sampled in the same run.
// The time to the last viewer includes the load client's own reading: its viewers are spread
// over ViewerLoad::kThreads threads, so on a machine with that many free cores the figure is
// the server's writes and the loopback, not one client core reading a thousand messages in turn.
// Run the server on cores of its own (taskset) where the machine allows.
#include "floors.h"
#include "latency_samples.h"
#include "serve_process.h"
#include "support/temp_line.h"
#include "viewer_load.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace rotavist;
using namespace std::chrono_literals;

constexpr const char* kMachinePage = "/ws/machine?line=1&machine=1";

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// The sample's current sheet with its summary line set to figure, written beside the sheet
// and renamed over it, as a logger replaces it.
class SheetWriter {
public:
    explicit SheetWriter(const testing::TempLine& line)
        : m_sheet(line.sheet("VRX1_1d")), m_temporary(m_sheet.parent_path() / ".VRX1_1d.tmp"),
          m_original(testing::readFile(m_sheet)), m_at(m_original.find(kSummaryLine)) {}

    bool usable() const { return m_at != std::string::npos; }
    void prepare(const std::string& figure) const {
        testing::writeFile(m_temporary,
                           m_original.substr(0, m_at) + ",,,Average speed /min," + figure + "\r\n");
    }
    void rename() const { std::filesystem::rename(m_temporary, m_sheet); }

private:
    static constexpr const char* kSummaryLine = ",,,Average speed /min,118.3";
    std::filesystem::path m_sheet;
    std::filesystem::path m_temporary;
    std::string m_original;
    std::size_t m_at;
};

// `rotavist serve` on the line; null, with the reason skipped, when it does not start.
std::unique_ptr<bench::ServeProcess> startServe(benchmark::State& state,
                                                const testing::TempLine& line) {
    try {
        return std::make_unique<bench::ServeProcess>(
            std::vector<std::string>{"--line", line.path().string()});
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

// Opens the viewers and waits for each one's whole scene; false, with the reason skipped,
// when they did not all come within the limit.
bool openViewers(benchmark::State& state, bench::ViewerLoad& load, int count) {
    const bool all = load.runUntil(
        [&] {
            return load.failures() > 0 ||
                   std::all_of(load.viewers().begin(), load.viewers().end(),
                               [](const auto& viewer) { return viewer->messages > 0; });
        },
        60s);
    if (load.failures() > 0 || !all) {
        state.SkipWithError(("of " + std::to_string(count) + " viewers " +
                             std::to_string(load.opened()) + " opened, " +
                             std::to_string(load.failures()) + " failed (" + load.firstFailure() +
                             ")")
                                .c_str());
        return false;
    }
    for (const auto& viewer : load.viewers())
        if (viewer->first.find("\"type\":\"scene\"") == std::string::npos) {
            state.SkipWithError(
                ("a viewer's first message was no scene: " + viewer->first.substr(0, 200)).c_str());
            return false;
        }
    return true;
}

// Arg: the number of viewers. Each iteration is one change; its time is the rename to the
// last viewer's message that holds the new figure.
void changeToEveryViewer(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::raiseOpenFileLimit();
    testing::TempLine line;
    const SheetWriter writer(line);
    if (!writer.usable()) {
        state.SkipWithError("the sample sheet has no summary line");
        return;
    }
    const auto server = startServe(state, line);
    if (!server)
        return;
    bench::ViewerLoad load(server->port(), server->origin(), kMachinePage, count);
    if (!openViewers(state, load, count))
        return;
    // What the scenes' first messages left in memory is settled before the changes.
    load.runFor(200ms);
    std::vector<double> floors;
    bench::sampleInotifyWake(floors);
    std::vector<double> lastViewer;
    std::vector<double> everyViewer;
    const double cpuBefore = server->cpuSeconds();
    long round = 0;
    for (auto _ : state) {
        const std::string figure = std::to_string(1000 + ++round);
        writer.prepare(figure);
        load.expect("\"" + figure + "\"");
        const auto renamed = bench::ViewerLoad::Clock::now();
        writer.rename();
        const bool reached =
            load.runUntil([&] { return load.failures() > 0 || load.matched() == count; }, 10s);
        if (!reached || load.failures() > 0) {
            state.SkipWithError(
                ("the change did not reach every viewer within 10 s" +
                 (load.failures() > 0 ? " (" + load.firstFailure() + ")" : std::string()))
                    .c_str());
            return;
        }
        auto last = renamed;
        for (const auto& viewer : load.viewers()) {
            last = std::max(last, *viewer->matchedAt);
            everyViewer.push_back(
                std::chrono::duration<double>(*viewer->matchedAt - renamed).count());
        }
        const double seconds = std::chrono::duration<double>(last - renamed).count();
        lastViewer.push_back(seconds);
        state.SetIterationTime(seconds);
        // The server's writes of this change are read before the next one is made.
        load.runFor(2ms);
    }
    const double cpuAfter = server->cpuSeconds();
    bench::sampleInotifyWake(floors);
    state.counters["last_p50_ms"] = percentile(lastViewer, 0.5) * 1e3;
    state.counters["last_p99_ms"] = percentile(lastViewer, 0.99) * 1e3;
    state.counters["each_p50_ms"] = percentile(everyViewer, 0.5) * 1e3;
    state.counters["cpu_per_change_ms"] = (cpuAfter - cpuBefore) / static_cast<double>(round) * 1e3;
    state.counters["rss_MiB"] = server->memoryKib("VmRSS") / 1024;
    state.counters["hwm_MiB"] = server->memoryKib("VmHWM") / 1024;
    bench::reportFloor(state, percentile(lastViewer, 0.5), bench::median(floors));
}
// /proc counts CPU in 10 ms ticks: 200 changes make the CPU per change good to 0.05 ms.
BENCHMARK(changeToEveryViewer)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The CPU a server spends in a minute with 100 viewers open and nothing changing: its timers,
// the WebSocket pings of its idle time-out, nothing else. Any message a viewer receives meanwhile
// is counted too.
void idleWithViewers(benchmark::State& state) {
    const int count = 100;
    bench::raiseOpenFileLimit();
    testing::TempLine line;
    const auto server = startServe(state, line);
    if (!server)
        return;
    bench::ViewerLoad load(server->port(), server->origin(), kMachinePage, count);
    if (!openViewers(state, load, count))
        return;
    load.runFor(1s);
    double spent = 0;
    long messages = 0;
    for (auto _ : state) {
        const long before = load.messages();
        const double cpuBefore = server->cpuSeconds();
        load.runFor(60s);
        spent = server->cpuSeconds() - cpuBefore;
        messages = load.messages() - before;
    }
    if (load.failures() > 0) {
        state.SkipWithError(("a viewer was closed while idle: " + load.firstFailure()).c_str());
        return;
    }
    state.counters["cpu_s_per_min"] = spent;
    state.counters["messages"] = static_cast<double>(messages);
    state.counters["rss_MiB"] = server->memoryKib("VmRSS") / 1024;
}
BENCHMARK(idleWithViewers)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
