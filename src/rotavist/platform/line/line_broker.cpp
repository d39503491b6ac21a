#include "rotavist/platform/line/line_broker.h"

#include "rotavist/platform/acquisition/broker_sheet_source.h"
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"
#include "rotavist/platform/broker/topic_names.h"

#include <unistd.h>

#include <atomic>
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

LineBroker::LineBroker(LinePlatform& platform, EventLoop& loop, const BrokerChoice& choice)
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
    platform.setVariableServer(m_variables);
    // After the variables, which the many archived sheets must not hold up; waited for here,
    // outside the control, so that its shift selection never waits. A broker that did not
    // answer in time is not waited for twice: the times then come as the loop runs.
    m_heldTimes = std::make_unique<HeldShiftTimes>(*m_connection);
    if (started && !m_connection->settle(bound))
        m_connection->note("The sheets of the broker " + m_connection->settings().address() +
                           " did not arrive within " + std::to_string(bound.count()) +
                           " ms; the shift selection offers them as they come");
    platform.setArchiveNames([this, bound] { return archivedSheets(bound); });
    platform.setAcquisitionFactory(
        [&loop, connection = m_connection.get(),
         diagnostics = &platform.sheetDiagnostics()](std::shared_ptr<DataAcquisitionSink> sink) {
            return std::make_shared<SheetDataAcquisition>(
                loop, std::make_unique<BrokerSheetSource>(loop, *connection, false),
                std::move(sink), diagnostics);
        });
}

LineBroker::~LineBroker() {
    m_platform.setVariableServer(nullptr);
    m_platform.setAcquisitionFactory({});
    m_platform.setArchiveNames({});
}

std::vector<std::string> LineBroker::archivedSheets(std::chrono::milliseconds bound) {
    const std::string base = m_connection->settings().topic("archive/");
    std::map<std::string, bool> held;
    const auto subscription =
        m_connection->subscribe(base + "+", [&](const BrokerConnection::Message& message) {
            held[decodeTopicLevel(std::string_view(message.topic).substr(base.size()))] =
                !message.payload.empty();
        });
    m_connection->settle(bound);
    m_connection->unsubscribe(subscription);
    std::vector<std::string> names;
    for (const auto& [name, present] : held)
        if (present)
            names.push_back(name);
    return names;
}

nlohmann::json LineBroker::describe() const {
    return {{"address", m_connection->settings().address()},
            {"station", m_station},
            {"connected", m_connection->connected()},
            {"notes", m_connection->notes()}};
}

} // namespace rotavist::platform
