// The plant's broker on loopback: a sheet published by the data logger until OnNewData at
// 1 and 100 panels (one connection each, in this process), median and 99th percentile over
// every panel's event; and the CPU a shown panel spends on a quiet broker in 30 s.
#include "rotavist/platform/acquisition/broker_sheet_source.h"
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_host.h"
#include "support/counting_sink.h"
#include "support/mosquitto_broker.h"
#include "support/temp_line.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace rotavist;
using namespace rotavist::platform;
using Clock = std::chrono::steady_clock;

std::string sheetText(int round) {
    return "Production data\r\nMachine,VRX1\r\n\r\n\r\n\r\n\r\nDate,2026-12-22\r\n"
           "Shift time,06:00:00,14:00:00\r\n\r\n\r\n\r\n,,,Speed class,Time\r\n,,,\"0-50 /min\","
           "00:" +
           std::to_string(10 + round % 40) + ":00\r\n";
}

BrokerSettings settingsFor(const testing::MosquittoBroker& broker, const std::string& id) {
    auto settings = parseBrokerUrl(broker.url());
    settings.clientId = id;
    return settings;
}

void runUntil(HeadlessEventLoop& loop, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done() && Clock::now() < deadline)
        loop.runFor(std::chrono::milliseconds(1));
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

void BM_PublishToOnNewData(benchmark::State& state) {
    if (testing::mosquittoProgram().empty()) {
        state.SkipWithError("mosquitto is not installed");
        return;
    }
    const int panels = static_cast<int>(state.range(0));
    testing::MosquittoBroker broker;
    HeadlessEventLoop loop;
    BrokerConnection logger(loop, settingsFor(broker, "logger"));
    std::vector<std::unique_ptr<BrokerConnection>> connections;
    std::vector<std::unique_ptr<testing::CountingSink>> sinks;
    std::vector<std::unique_ptr<SheetDataAcquisition>> objects;
    std::vector<double> latencies;
    Clock::time_point published;
    Clock::time_point lastArrived;
    long arrived = 0;
    for (int i = 0; i < panels; ++i) {
        connections.push_back(std::make_unique<BrokerConnection>(
            loop, settingsFor(broker, "panel-" + std::to_string(i))));
        sinks.push_back(std::make_unique<testing::CountingSink>());
        sinks.back()->onEvent = [&] {
            lastArrived = Clock::now();
            latencies.push_back(
                std::chrono::duration<double, std::milli>(lastArrived - published).count());
            ++arrived;
        };
        objects.push_back(std::make_unique<SheetDataAcquisition>(
            loop, std::make_unique<BrokerSheetSource>(loop, *connections.back(), true),
            rotavist::testing::shared(*sinks.back())));
    }
    runUntil(loop, [&] {
        return logger.connected() && std::all_of(connections.begin(), connections.end(),
                                                 [](const auto& c) { return c->connected(); });
    });
    for (auto& object : objects)
        object->Open("VRX1_1d!D13-E22", 0, 5000);
    loop.runUntilIdle(); // each has had its first event (nothing retained yet)
    latencies.clear();
    arrived = 0;
    int round = 0;
    for (auto _ : state) {
        const long expected = arrived + panels;
        published = Clock::now();
        logger.publish("plant/sheet/VRX1_1d", sheetText(++round));
        runUntil(loop, [&] { return arrived >= expected; });
        if (arrived < expected) {
            state.SkipWithError("a panel had no event within 10 s");
            return;
        }
        // The latency of the round, not the loop's slices it waited in.
        state.SetIterationTime(std::chrono::duration<double>(lastArrived - published).count());
    }
    state.counters["median_ms"] = percentile(latencies, 0.5);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["events"] = static_cast<double>(latencies.size());
}
// The time is each round's latency, publish to the last panel's event.
BENCHMARK(BM_PublishToOnNewData)
    ->Arg(1)
    ->Arg(100)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Both threads of the panel (the loop and the network) count.
void BM_IdlePanelCpuPer30s(benchmark::State& state) {
    if (testing::mosquittoProgram().empty()) {
        state.SkipWithError("mosquitto is not installed");
        return;
    }
    testing::MosquittoBroker broker;
    testing::TempLine line;
    HeadlessEventLoop loop;
    LineOptions options{line.path(), {}};
    options.broker = {broker.url(), "A"};
    LineHost host(options, loop);
    host.createControl();
    host.show();
    loop.runUntilIdle();
    double spent = 0;
    for (auto _ : state) {
        const double before = cpuSeconds();
        loop.runFor(std::chrono::seconds(30));
        spent = cpuSeconds() - before;
    }
    state.counters["cpu_s"] = spent;
}
BENCHMARK(BM_IdlePanelCpuPer30s)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
