// A plant on one broker: M machines' loggers each publish a current sheet at 1 Hz (on the
// machine's topics, its times and the older layout, as `rotavist publish` does) beside 20
// archived sheets each; N panels of machine 1 subscribe as a panel does (its shown sheet and its
// machine's times) or, for comparison, as the previous release did (every sheet, `sheet/+` and
// `archive/+`, parsing each one's first rows). Per panel: the bytes received and the CPU spent
// in a second; the broker's CPU in a second. The loggers run in a forked process, so that only
// the panels' CPU is this process's.
#include "rotavist/core/control/shift_record.h"
#include "rotavist/platform/acquisition/broker_sheet_source.h"
#include "rotavist/platform/acquisition/sheet.h"
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"
#include "rotavist/platform/broker/sheet_topics.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/held_shift_times.h"
#include "support/counting_sink.h"
#include "support/mosquitto_broker.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace rotavist;
using namespace rotavist::platform;
using Clock = std::chrono::steady_clock;

constexpr int kArchivedPerMachine = 20;
constexpr std::size_t kSheetBytes = 256 * 1024;
constexpr auto kMeasured = std::chrono::seconds(5);

std::string machineName(int machine) {
    return "VRX" + std::to_string(machine);
}

// A sheet of about kSheetBytes whose figures change with the round and whose first rows (date
// and times) do not, as a logger's during a shift.
std::string sheetText(int machine, int round) {
    std::string text = "Production data\r\nMachine," + machineName(machine) +
                       "\r\n\r\n\r\n\r\n\r\nDate,2026-12-22\r\nShift time,06:00:00,14:00:00\r\n"
                       "\r\n\r\n\r\n,,,Speed class,Time\r\n,,,\"0-50 /min\",00:" +
                       std::to_string(10 + round % 40) + ":00\r\n";
    const std::string history = "2026-12-22 06:00:01,41.5,1203,0,0,0,ok\r\n";
    while (text.size() < kSheetBytes)
        text += history;
    return text;
}

BrokerSettings settingsFor(const testing::MosquittoBroker& broker, const std::string& id) {
    auto settings = parseBrokerUrl(broker.url());
    settings.clientId = id;
    return settings;
}

void publishSheet(BrokerConnection& logger, int machine, SheetKind kind, const std::string& name,
                  const std::string& text) {
    const auto topics = sheetTopics(logger.settings(), machineName(machine), kind, name);
    logger.publish(topics.times, std::string(firstLines(text, record::kTimesSheetRow)));
    logger.publish(topics.sheet, text);
    logger.publish(topics.older, text);
}

// The loggers, until killed: the archive once, then every machine's current sheet each second.
[[noreturn]] void runLoggers(const testing::MosquittoBroker& broker, int machines) {
    HeadlessEventLoop loop;
    BrokerConnection logger(loop, settingsFor(broker, "loggers"));
    for (int machine = 1; machine <= machines; ++machine)
        for (int archived = 1; archived <= kArchivedPerMachine; ++archived)
            publishSheet(logger, machine, SheetKind::archived,
                         "dM" + std::to_string(machine) + "_2612" +
                             std::to_string(10 + archived % 20) + "_0" +
                             std::to_string(1 + archived / 20),
                         sheetText(machine, 0));
    for (int round = 1;; ++round) {
        const auto next = Clock::now() + std::chrono::seconds(1);
        for (int machine = 1; machine <= machines; ++machine)
            publishSheet(logger, machine, SheetKind::current, machineName(machine) + "_1d",
                         sheetText(machine, round));
        logger.settle(std::chrono::seconds(1));
        while (Clock::now() < next)
            loop.runFor(std::chrono::milliseconds(20));
    }
}

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double processCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15)
            ticks += std::stod(field); // utime, stime
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// What a panel of the previous release subscribed for its shift selection: every sheet.
class OlderPanelTimes {
public:
    explicit OlderPanelTimes(BrokerConnection& broker) : m_broker(broker) {
        const auto take = [](const BrokerConnection::Message& message) {
            try {
                Sheet::parseUpTo(message.payload, message.topic, record::kTimesSheetRow);
            } catch (const Failure&) {
            }
        };
        m_sheets = broker.subscribe(broker.settings().topic("sheet/+"), take);
        m_archive = broker.subscribe(broker.settings().topic("archive/+"), take);
    }
    ~OlderPanelTimes() {
        m_broker.unsubscribe(m_sheets);
        m_broker.unsubscribe(m_archive);
    }

private:
    BrokerConnection& m_broker;
    BrokerConnection::Id m_sheets = 0;
    BrokerConnection::Id m_archive = 0;
};

struct Panel {
    std::unique_ptr<BrokerConnection> connection;
    std::unique_ptr<HeldShiftTimes> times;
    std::unique_ptr<OlderPanelTimes> olderTimes;
    std::unique_ptr<testing::CountingSink> sink;
    std::unique_ptr<SheetDataAcquisition> shown;
};

// Arguments: machines, 1 for panels subscribing as the previous release did, panels (0: the
// broker's own cost of the loggers).
void BM_PanelOfOneMachineOnAPlant(benchmark::State& state) {
    if (testing::mosquittoProgram().empty()) {
        state.SkipWithError("mosquitto is not installed");
        return;
    }
    const int machines = static_cast<int>(state.range(0));
    const bool older = state.range(1) != 0;
    const int panelCount = static_cast<int>(state.range(2));
    testing::MosquittoBroker broker;
    // Forked before this process makes any thread.
    const pid_t loggers = ::fork();
    if (loggers == 0)
        runLoggers(broker, machines);
    HeadlessEventLoop loop;
    std::vector<Panel> panels(panelCount);
    for (int i = 0; i < panelCount; ++i) {
        Panel& panel = panels[static_cast<std::size_t>(i)];
        panel.connection = std::make_unique<BrokerConnection>(
            loop, settingsFor(broker, "panel-" + std::to_string(i)));
        if (older)
            panel.olderTimes = std::make_unique<OlderPanelTimes>(*panel.connection);
        else
            panel.times = std::make_unique<HeldShiftTimes>(*panel.connection,
                                                           std::vector<std::string>{"VRX1"});
        panel.sink = std::make_unique<testing::CountingSink>();
        panel.shown = std::make_unique<SheetDataAcquisition>(
            loop, std::make_unique<BrokerSheetSource>(loop, *panel.connection, true),
            testing::shared(*panel.sink));
        panel.shown->Open("VRX1_1d!D13-E22", 0, 5000);
    }
    // The archive and a few rounds in: the retained state has come.
    loop.runFor(std::chrono::seconds(3));
    for (auto _ : state) {
        std::uint64_t bytes = 0;
        for (const auto& panel : panels)
            bytes -= panel.connection->received().bytes;
        std::uint64_t events = 0;
        for (const auto& panel : panels)
            events -= panel.sink->events;
        const double cpu = cpuSeconds();
        const double brokerCpu = processCpuSeconds(broker.pid());
        loop.runFor(kMeasured);
        const double seconds = std::chrono::duration<double>(kMeasured).count();
        for (const auto& panel : panels) {
            bytes += panel.connection->received().bytes;
            events += panel.sink->events;
        }
        const double perPanel = 1.0 / std::max(panelCount, 1) / seconds;
        state.counters["panel_KiB_per_s"] = static_cast<double>(bytes) * perPanel / 1024;
        state.counters["panel_cpu_ms_per_s"] = (cpuSeconds() - cpu) * perPanel * 1000;
        state.counters["broker_cpu_ms_per_s"] =
            (processCpuSeconds(broker.pid()) - brokerCpu) / seconds * 1000;
        state.counters["shown_per_s"] = static_cast<double>(events) * perPanel;
    }
    ::kill(loggers, SIGKILL);
    ::waitpid(loggers, nullptr, 0);
}
BENCHMARK(BM_PanelOfOneMachineOnAPlant)
    ->Apply([](benchmark::internal::Benchmark* benchmark) {
        for (const int machines : {1, 10, 50}) {
            benchmark->Args({machines, 0, 0});
            benchmark->Args({machines, 0, 5});
            benchmark->Args({machines, 1, 5});
            benchmark->Args({machines, 0, 20});
        }
    })
    ->ArgNames({"machines", "older", "panels"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
