// Soak: one control on the sample line for a million production-data events, each a sheet
// rewritten by rename and read from disk, alternating between two sheets, with a shift change
// every hundred events and every two hundredth sheet one whose two bars cannot be divided (ten
// thousand repeated error reports). Resident memory must not grow: the end may lie at most
// 1 MiB above the value after the first ten thousand events.
#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_host.h"
#include "support/temp_line.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

constexpr int kEvents = 1'000'000;
constexpr int kWarmUpEvents = 10'000;
constexpr int kEventsPerShiftChange = 100;
constexpr int kEventsPerFailingSheet = 200;
constexpr double kAllowedGrowthBytes = 1024.0 * 1024.0;

double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The sample sheet with the eight rows' durations (column E of lines 13 to 20) replaced.
std::string withDurations(const std::string& sheet, const std::array<const char*, 8>& durations) {
    std::istringstream in(sheet);
    std::string text;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (number >= 13 && number <= 20)
            line = line.substr(0, line.rfind(',') + 1) + durations[number - 13] + "\r";
        text += line + "\n";
    }
    return text;
}

// Replaces the sheet by a rename, as the line's data logger does.
void replaceSheet(const std::filesystem::path& sheet, const std::string& text) {
    const auto temporary = sheet.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::filesystem::rename(temporary, sheet);
}

void soak(benchmark::State& state) {
    testing::TempLine line;
    const std::string sample = testing::readFile(line.sheet("VRX1_1d"));
    const std::vector<std::string> sheets = {
        withDurations(sample,
                      {"00:30:08", "01:01:34", "01:59:13", "01:09:10", "00:17:14", "0", "0", "0"}),
        withDurations(sample, {"00:10:00", "00:20:00", "00:30:00", "00:40:00", "00:50:00",
                               "01:00:00", "01:10:00", "01:20:00"}),
    };
    // Durations that add up to nothing: every shown bar fails its division.
    const std::string failing =
        withDurations(sample, {"-0.5", "0.5", "0", "0", "0", "0", "0", "0"});

    for (auto _ : state) {
        HeadlessEventLoop loop;
        LineHost host({line.path(), {}}, loop);
        host.createControl();
        host.show();
        loop.runUntilIdle();

        int key = 1;
        std::size_t reportsBefore = host.reports().size() + host.platform().droppedReports();
        double afterWarmUp = 0;
        for (int event = 1; event <= kEvents; ++event) {
            if (event % kEventsPerShiftChange == 0) {
                key = key == 2 ? 3 : 2;
                host.perform(parseOperatorAction("press:" + std::to_string(key)));
                loop.runUntilIdle();
            }
            const bool fails = event % kEventsPerFailingSheet == 50;
            replaceSheet(line.sheet("VRX1_" + std::to_string(key) + "d"),
                         fails ? failing : sheets[event % 2]);
            loop.runUntilIdle();
            if (event == kWarmUpEvents)
                afterWarmUp = residentBytes();
        }
        const double atEnd = residentBytes();
        const auto reports =
            host.reports().size() + host.platform().droppedReports() - reportsBefore;

        state.counters["events"] = kEvents;
        state.counters["shift_changes"] = kEvents / kEventsPerShiftChange;
        state.counters["reports"] = static_cast<double>(reports);
        state.counters["rss_after_warm_up_MiB"] = afterWarmUp / (1024 * 1024);
        state.counters["rss_at_end_MiB"] = atEnd / (1024 * 1024);
        state.counters["growth_KiB"] = (atEnd - afterWarmUp) / 1024;
        state.counters["log_bytes"] =
            static_cast<double>(std::filesystem::file_size(line.path() / "errors.log"));
        if (atEnd - afterWarmUp > kAllowedGrowthBytes)
            state.SkipWithError("resident memory grew by more than 1 MiB");
        if (reports < static_cast<std::size_t>(kEvents / kEventsPerFailingSheet))
            state.SkipWithError("the failing sheets did not bring their reports");
    }
}
BENCHMARK(soak)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace rotavist::platform
