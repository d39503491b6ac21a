// The plant's broker on loopback: a sheet published by the data logger until OnNewData at
// 1 and 100 panels (one connection each, in this process), median and 99th percentile over
// every panel's event; the CPU a shown panel spends on a quiet broker in 30 s; the rise of a
// panel's peak memory when a 128 MiB sheet is published (MQTT 5 and 3.1.1); and an 8 MB sheet
// with a long history shown from the broker against the same file renamed on disk and against
// the broker's own floor.
#include "mosquitto_echo.h"
#include "rotavist/platform/acquisition/broker_sheet_source.h"
#include "rotavist/platform/acquisition/file_sheet_source.h"
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"
#include "rotavist/platform/broker/sheet_topics.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_host.h"
#include "support/counting_sink.h"
#include "support/mosquitto_broker.h"
#include "support/temp_line.h"
#include "support/temporary_directory.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace rotavist;
using namespace rotavist::platform;
using Clock = std::chrono::steady_clock;

// Only the duration in E13 depends on the round, and it lies inside the D13-E22 range the panels
// open. It runs from 10 to 49 minutes, so it stays two digits wide and differs between
// neighbouring rounds: round 1 gives 00:11:00, round 40 gives 00:10:00.
std::string sheetText(int round) {
    return "Production data\r\nMachine,VRX1\r\n\r\n\r\n\r\n\r\nDate,2026-12-22\r\n"
           "Shift time,06:00:00,14:00:00\r\n\r\n\r\n\r\n,,,Speed class,Time\r\n,,,\"0-50 /min\","
           "00:" +
           std::to_string(10 + round % 40) + ":00\r\n";
}

// Each connection needs an id of its own: an MQTT broker drops the existing client when another
// connects under the same id.
BrokerSettings settingsFor(const testing::MosquittoBroker& broker, const std::string& id) {
    auto settings = parseBrokerUrl(broker.url());
    settings.clientId = id;
    return settings;
}

// Where the logger publishes the shown machine's current sheet and the panel looks for it.
std::string shownSheetTopic(const testing::MosquittoBroker& broker) {
    return sheetTopics(settingsFor(broker, "logger"), "VRX1", SheetKind::current, "VRX1_1d").sheet;
}

// Returns after ten seconds even if done() is still false, and does not tell the caller which of
// the two ended the wait.
void runUntil(HeadlessEventLoop& loop, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done() && Clock::now() < deadline)
        loop.runFor(std::chrono::milliseconds(1));
}

// Sorts its own copy, so the caller's samples keep their order. The index is rounded down: of 300
// values, share 0.99 gives 0.99 * 299 = 296.01, so element 296. Needs at least one value, since
// size() - 1 wraps around on an empty vector.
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
        logger.publish(shownSheetTopic(broker), sheetText(++round));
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

// User plus system time of all threads of this process; child processes are not included.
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
        // Read after start-up has settled, so only the quiet thirty seconds count.
        const double before = cpuSeconds();
        loop.runFor(std::chrono::seconds(30));
        spent = cpuSeconds() - before;
    }
    state.counters["cpu_s"] = spent;
}
BENCHMARK(BM_IdlePanelCpuPer30s)->Iterations(1)->Unit(benchmark::kSecond);

// The peak resident memory of this process in KiB since resetPeak().
double peakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6));
    return 0;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A data logger in a child process, so that its copies of a payload do not count in this
// one's peak: for each byte written to it, it publishes the next of `payloads` retained on
// topic, then a small marker on "plant/marker". It makes each payload before it says it is
// ready for the next round, so that making one is not timed. Forked before this process starts
// threads.
class ForkedLogger {
public:
    ForkedLogger(const testing::MosquittoBroker& broker, const std::string& topic,
                 const std::function<std::string(int)>& payloads) {
        int go[2];
        int ready[2];
        if (::pipe(go) != 0 || ::pipe(ready) != 0)
            throw std::runtime_error("no pipe");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(go[1]);
            ::close(ready[0]);
            HeadlessEventLoop loop;
            BrokerConnection connection(loop, settingsFor(broker, "forked-logger"));
            std::string next = payloads(0);
            char byte = 0;
            for (int round = 1; ::write(ready[1], "r", 1) == 1 && ::read(go[0], &byte, 1) == 1;
                 ++round) {
                connection.publish(topic, std::move(next));
                connection.publish("plant/marker", std::to_string(round));
                connection.settle(std::chrono::seconds(60));
                next = payloads(round);
            }
            ::_exit(0);
        }
        ::close(go[0]);
        ::close(ready[1]);
        m_go = go[1];
        m_ready = ready[0];
    }
    ~ForkedLogger() {
        ::close(m_go);
        ::close(m_ready);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    // Waits until the next payload is made and the last one confirmed by the broker.
    void waitUntilReady() {
        char byte = 0;
        if (!m_isReady)
            m_isReady = ::read(m_ready, &byte, 1) == 1;
    }
    void publishNext() {
        waitUntilReady();
        m_isReady = false;
        [[maybe_unused]] const auto written = ::write(m_go, "x", 1);
    }

private:
    pid_t m_pid = -1;
    int m_go = -1;
    int m_ready = -1;
    bool m_isReady = false;
};

// Arg 1: MQTT 5, the broker told the largest packet the panel takes; 0: MQTT 3.1.1, where
// the library takes the whole packet in before the panel can refuse it.
void BM_HugeSheetPeakMemoryRise(benchmark::State& state) {
    if (testing::mosquittoProgram().empty()) {
        state.SkipWithError("mosquitto is not installed");
        return;
    }
    testing::MosquittoBroker broker;
    ForkedLogger logger(broker, shownSheetTopic(broker),
                        [](int) { return std::string(128 * 1024 * 1024, 'x'); });
    HeadlessEventLoop loop;
    auto settings = settingsFor(broker, "panel");
    settings.mqtt5 = state.range(0) != 0;
    BrokerConnection panel(loop, settings);
    testing::CountingSink sink;
    SheetDataAcquisition object(loop, std::make_unique<BrokerSheetSource>(loop, panel, true),
                                rotavist::testing::shared(sink));
    std::string marker;
    panel.subscribe("plant/marker",
                    [&](const BrokerConnection::Message& message) { marker = message.payload; });
    object.Open("VRX1_1d!D13-E22", 0, 5000);
    loop.runUntilIdle();
    double riseMib = 0;
    int round = 0;
    for (auto _ : state) {
        resetPeak();
        const double before = peakKib();
        logger.publishNext();
        const std::string expected = std::to_string(++round);
        runUntil(loop, [&] { return marker == expected; });
        riseMib = std::max(riseMib, (peakKib() - before) / 1024);
    }
    state.counters["peak_rise_MiB"] = riseMib;
}
BENCHMARK(BM_HugeSheetPeakMemoryRise)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

// A sheet of nearly 8 MB: the figures, then a logger's history of more lines than a sheet
// read whole may have.
std::string longHistorySheet(int round) {
    std::string text = sheetText(round);
    for (int line = 0; text.size() + 64 < 8 * 1024 * 1024; ++line)
        text += "log," + std::to_string(line) + ",2026-12-22 06:00:00,12.5\r\n";
    return text;
}

// From a new sheet handed over to OnNewData: arg 1 published to the broker by a logger in a
// child process, arg 0 written beside the old one and renamed over it (the rename alone
// timed, and the write and rename together). The time is the median; peak_rise_MiB is the
// largest rise of this process's peak memory over one round.
void BM_LongHistorySheetShown(benchmark::State& state) {
    const bool broker = state.range(0) != 0;
    if (broker && testing::mosquittoProgram().empty()) {
        state.SkipWithError("mosquitto is not installed");
        return;
    }
    std::unique_ptr<testing::MosquittoBroker> server;
    std::unique_ptr<ForkedLogger> logger;
    if (broker) {
        server = std::make_unique<testing::MosquittoBroker>();
        logger =
            std::make_unique<ForkedLogger>(*server, shownSheetTopic(*server), longHistorySheet);
    }
    testing::TemporaryDirectory directory;
    const std::filesystem::path sheet = directory.path() / "VRX1_1d.csv";
    HeadlessEventLoop loop;
    std::unique_ptr<BrokerConnection> panel;
    std::unique_ptr<SheetSource> source;
    if (broker) {
        panel = std::make_unique<BrokerConnection>(loop, settingsFor(*server, "panel"));
        source = std::make_unique<BrokerSheetSource>(loop, *panel, true);
    } else {
        testing::writeFile(sheet, longHistorySheet(0));
        source = std::make_unique<FileSheetSource>(
            loop, SheetLocations{directory.path(), directory.path()}, std::chrono::milliseconds(0));
    }
    testing::CountingSink sink;
    long events = 0;
    sink.onEvent = [&] { ++events; };
    SheetDataAcquisition object(loop, std::move(source), rotavist::testing::shared(sink));
    object.Open("VRX1_1d!D13-E22", 0, 5000);
    loop.runUntilIdle();
    std::vector<double> shown;
    std::vector<double> writtenAndShown;
    double riseMib = 0;
    int round = 0;
    for (auto _ : state) {
        const long expected = events + 1;
        const std::string next = broker ? std::string() : longHistorySheet(++round);
        if (broker)
            logger->waitUntilReady();
        resetPeak();
        const double before = peakKib();
        const auto start = Clock::now();
        Clock::time_point renamed = start;
        if (broker) {
            logger->publishNext();
        } else {
            testing::writeFile(directory.path() / "next.tmp", next);
            renamed = Clock::now();
            std::filesystem::rename(directory.path() / "next.tmp", sheet);
        }
        runUntil(loop, [&] { return events >= expected; });
        const auto end = Clock::now();
        shown.push_back(std::chrono::duration<double, std::milli>(end - renamed).count());
        writtenAndShown.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        state.SetIterationTime(std::chrono::duration<double>(end - renamed).count());
        riseMib = std::max(riseMib, (peakKib() - before) / 1024);
        Value data;
        object.ReadRange(0, data, -1, 1, 0);
        if (!data.isArray()) {
            state.SkipWithError("the sheet was not shown");
            return;
        }
    }
    state.counters["median_ms"] = percentile(shown, 0.5);
    state.counters["p10_ms"] = percentile(shown, 0.1);
    state.counters["p90_ms"] = percentile(shown, 0.9);
    if (!broker)
        state.counters["written_median_ms"] = percentile(writtenAndShown, 0.5);
    state.counters["peak_rise_MiB"] = riseMib;
}
BENCHMARK(BM_LongHistorySheetShown)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(21)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor of the broker's arg above: the same sheet, retained, echoed by libmosquitto alone
// through the broker (see MosquittoEcho), from the publish to the message in hand.
void BM_LongHistorySheetThroughTheBrokerAlone(benchmark::State& state) {
    if (testing::mosquittoProgram().empty()) {
        state.SkipWithError("mosquitto is not installed");
        return;
    }
    testing::MosquittoBroker server;
    bench::MosquittoEcho client("floor");
    const auto settings = settingsFor(server, "floor");
    const bool ready = client.connect(settings.host, settings.port, shownSheetTopic(server));
    std::vector<double> shown;
    int round = 0;
    for (auto _ : state) {
        if (!ready) {
            state.SkipWithError("libmosquitto did not connect");
            break;
        }
        const auto echoed = client.echo(longHistorySheet(++round), true);
        if (!echoed) {
            state.SkipWithError("the sheet did not come back");
            break;
        }
        shown.push_back(*echoed);
        state.SetIterationTime(*echoed / 1e3);
    }
    if (!shown.empty()) {
        state.counters["median_ms"] = percentile(shown, 0.5);
        state.counters["p10_ms"] = percentile(shown, 0.1);
        state.counters["p90_ms"] = percentile(shown, 0.9);
    }
}
BENCHMARK(BM_LongHistorySheetThroughTheBrokerAlone)
    ->Iterations(21)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
