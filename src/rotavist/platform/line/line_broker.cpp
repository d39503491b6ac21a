#include "rotavist/platform/line/line_broker.h"

#include "rotavist/core/control/variable_names.h"
#include "rotavist/platform/line/broker_sheet_sources.h"
#include "rotavist/platform/line/machine_topic.h"
#include "rotavist/platform/variables/local_writes_variable_server.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace rotavist::platform {
namespace {

constexpr const char* kBrokerSource = "Broker";

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "host";
    return name;
}

// The Topic of the machine the panel shows: the shift selection lists its sheets alone, so the
// panel follows no other machine's. Empty, with why, when it cannot be told.
std::vector<std::string> shownMachine(LinePlatform& platform, std::string& why) {
    try {
        const std::int16_t machine =
            platform.createVariableServer()->ReadVariable(names::kAktuelleMaschine).toInt16();
        const std::string topic =
            machineTopic(platform, Value(machine).toText(platform.settings().decimalPoint));
        if (!topic.empty())
            return {topic};
        why = "machine " + std::to_string(machine) + " has no Topic in " + names::kKavrinIni;
    } catch (const Failure& failure) {
        why = "the machine the panel shows cannot be told: " + failure.description();
    }
    why += ", so no archived shift is listed";
    return {};
}

} // namespace

BrokerSettings lineBrokerSettings(const LinePlatform& platform, const BrokerChoice& choice) {
    const LineSettings& line = platform.settings();
    const std::string url = choice.url.empty() ? line.mqtt : choice.url;
    if (url.empty())
        throw LineError("no broker: give --mqtt URL or \"mqtt\" in line.json");
    try {
        BrokerSettings settings = parseBrokerUrl(url);
        if (!line.mqttCredentials.empty())
            readBrokerCredentials(line.mqttCredentials, settings);
        else if (const auto passed = systemdBrokerCredentials(); !passed.empty())
            readBrokerCredentials(passed, settings);
        takeBrokerCredentialsFromEnvironment(settings);
        settings.caFile = line.mqttCa;
        // A broker drops a connection when another takes its id: a process with several
        // connections (a report's pages) numbers them.
        static std::atomic<int> connections{0};
        const int number = ++connections;
        settings.clientId = "rotavist-" + (choice.station.empty() ? "panel" : choice.station) +
                            "-" + hostName() + "-" + std::to_string(::getpid()) +
                            (number > 1 ? "-" + std::to_string(number) : std::string());
        return settings;
    } catch (const std::invalid_argument& e) {
        throw LineError(e.what());
    }
}

LineBroker::LineBroker(LinePlatform& platform, EventLoop& loop, const BrokerChoice& choice,
                       const std::vector<std::pair<std::string, Value>>& localVariables)
    : m_platform(platform), m_station(choice.station) {
    try {
        m_connection =
            std::make_unique<BrokerConnection>(loop, lineBrokerSettings(platform, choice));
    } catch (const std::runtime_error& e) {
        if (dynamic_cast<const LineError*>(&e) != nullptr)
            throw;
        throw LineError(e.what());
    }
    m_connection->setNoteHandler([&platform](const std::string& note, bool informative) {
        platform.logNote(0, note, kBrokerSource, informative);
    });
    const std::chrono::milliseconds bound(
        static_cast<std::chrono::milliseconds::rep>(platform.settings().mqttStartBoundMs));
    m_variables =
        std::make_shared<BrokerVariableServer>(*m_connection, platform.variables(), choice.station);
    const bool started = m_variables->start(bound);
    for (const auto& [name, value] : localVariables)
        m_variables->setLocally(name, value);
    // A host that only looks keeps its writes, the start-up's included, to itself.
    if (platform.isPanel())
        platform.setVariableServer(m_variables);
    else
        platform.setVariableServer(
            std::make_shared<LocalWritesVariableServer>(m_variables, platform.variables()));
    // After the variables, which the many archived sheets must not hold up; waited for here,
    // outside the control, so that its shift selection never waits. A broker that did not
    // answer in time is not waited for twice: the times then come as the loop runs.
    std::string unfollowed;
    const auto machines = shownMachine(platform, unfollowed);
    m_heldTimes = std::make_unique<HeldShiftTimes>(*m_connection, machines, unfollowed);
    if (started && !m_connection->settle(bound))
        m_connection->note("The sheets of the broker " + m_connection->settings().address() +
                           " did not arrive within " + std::to_string(bound.count()) +
                           " ms; the shift selection offers them as they come");
    platform.useSheetSources(
        std::make_shared<BrokerSheetSources>(loop, *m_connection, *m_heldTimes, bound));
}

LineBroker::~LineBroker() {
    m_platform.setVariableServer(nullptr);
    m_platform.useSheetSources(nullptr);
}

nlohmann::json LineBroker::describe() const {
    return {{"address", m_connection->settings().address()},
            {"station", m_station},
            {"connected", m_connection->connected()},
            {"notes", m_connection->notes()}};
}

} // namespace rotavist::platform
