// The web view's own part of a change: a sheet renamed under the site until the viewer's patch
// message is ready to send (the server's sending and the page's drawing are not in it), and
// the cost of making a new scene for a viewer. The floor of a change is the kernel waking a
// reader of inotify for the same rename.
#include "floors.h"
#include "latency_samples.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/web/views/line_site.h"
#include "support/temp_line.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rotavist {
namespace {

namespace fs = std::filesystem;
using testing::TempLine;

// Renames one of two sheets over machine 1's running shift, in turn, and times the rename to
// the patch that carries it. Goal: well under the 1.5 ms a page may take in all.
void BM_RenamedSheetToPatch(benchmark::State& state) {
    TempLine line;
    platform::HeadlessEventLoop loop;
    auto site = web::makeLineSite({{line.path(), {}}}, loop, {});
    std::size_t patches = 0;
    auto feed = site->open("/ws/machine?machine=1", [&](web::Message message) {
        if (message->find("\"type\":\"patch\"") != std::string::npos) {
            ++patches;
            loop.quit();
        }
    });
    loop.runUntilIdle();
    const std::string texts[2] = {line.read("data/VRX1_3d.csv"), line.read("data/VRX1_1d.csv")};
    const fs::path sheet = line.sheet("VRX1_1d");
    const fs::path temporary = sheet.string() + ".new";
    std::vector<double> samples, floor;
    bench::sampleInotifyWake(floor);
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing::writeFile(temporary, texts[turn++ % 2]);
        const std::size_t before = patches;
        state.ResumeTiming();
        const double begin = bench::wallSeconds();
        fs::rename(temporary, sheet);
        loop.runFor(std::chrono::seconds(5));
        samples.push_back(bench::wallSeconds() - begin);
        if (patches == before)
            state.SkipWithError("no patch within 5 s");
    }
    bench::sampleInotifyWake(floor);
    bench::reportPercentiles(state, samples);
    bench::reportFloor(state, bench::median(samples), bench::median(floor));
}
BENCHMARK(BM_RenamedSheetToPatch)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A viewer of a key nobody watches: its scene made, settled and sent.
void BM_NewSceneToFirstMessage(benchmark::State& state) {
    TempLine line;
    platform::HeadlessEventLoop loop;
    web::SiteOptions options;
    options.sceneCache = 0; // every scene made anew
    auto site = web::makeLineSite({{line.path(), {}}}, loop, options);
    std::vector<double> samples;
    int machine = 0;
    for (auto _ : state) {
        bool sent = false;
        const double begin = bench::wallSeconds();
        auto feed = site->open("/ws/machine?machine=" + std::to_string(machine++ % 3 + 1),
                               [&](web::Message) { sent = true; });
        loop.runUntilIdle();
        samples.push_back(bench::wallSeconds() - begin);
        if (!sent)
            state.SkipWithError("no scene sent");
        feed.reset();
        state.PauseTiming();
        loop.runUntilIdle(); // the idle scene goes
        state.ResumeTiming();
    }
    bench::reportPercentiles(state, samples);
}
BENCHMARK(BM_NewSceneToFirstMessage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace rotavist
