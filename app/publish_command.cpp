#include "publish_command.h"

#include "line_arguments.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_broker.h"
#include "rotavist/platform/line/machine_topic.h"

#include <csignal>
#include <iostream>
#include <map>
#include <stdexcept>

namespace rotavist::app {
namespace {

// A signal handler may portably write to little else than this type, and volatile makes the loop
// read it afresh.
volatile std::sig_atomic_t g_stop = 0;

int runPublish(const PublishArguments& arguments) {
    platform::HeadlessEventLoop loop;
    BrokerFeed feed(arguments.line, arguments.mqtt, loop, "publish");
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    std::cout << "publishing the sheets of line " << arguments.line << " on "
              << feed.settings().address() << "; Ctrl+C stops" << std::endl;
    while (g_stop == 0)
        loop.runFor(std::chrono::milliseconds(200));
    return 0;
}

} // namespace

BrokerFeed::BrokerFeed(const std::string& line, const std::string& url, platform::EventLoop& loop,
                       const std::string& command)
    : m_platform(std::make_unique<platform::LinePlatform>(line, loop)) {
    auto settings = platform::lineBrokerSettings(*m_platform, {url, "logger"});
    try {
        m_connection = std::make_unique<platform::BrokerConnection>(loop, std::move(settings));
    } catch (const std::runtime_error& e) {
        throw platform::LineError(e.what());
    }
    m_connection->setNoteHandler([command](const std::string& note, bool) {
        std::cerr << "rotavist " << command << ": " << note << std::endl;
    });
    std::map<std::string, std::string> machines;
    try {
        machines = platform::machineTopicsByDesignation(*m_platform);
    } catch (const Failure& failure) {
        std::cerr << "rotavist " << command << ": the machines' Topics cannot be read ("
                  << failure.description()
                  << "): archived sheets are published on the older topics alone" << std::endl;
    }
    m_publisher = std::make_unique<platform::SheetPublisher>(
        loop, *m_connection, m_platform->fileLocations(), std::move(machines), std::cerr);
}

void addPublishCommand(CLI::App& app, PublishArguments& arguments, int& status) {
    auto* command = app.add_subcommand(
        "publish", "publish a line's sheets on the plant's broker whenever they change");
    command->add_option("--line", arguments.line, "line directory")->required();
    command
        ->add_option("--mqtt", arguments.mqtt,
                     "the broker, mqtt://HOST[:PORT]/PREFIX or "
                     "mqtts://... (credentials as for show)")
        ->required();
    command->footer("Examples:\n"
                    "  rotavist publish --line /srv/line2 --mqtt mqtt://broker:1883/plant\n"
                    "  rotavist publish --line /srv/line2 --mqtt mqtts://broker/plant");
    command->callback([&arguments, &status] {
        try {
            status = runPublish(arguments);
        } catch (const platform::LineError& e) {
            std::cerr << "rotavist publish: " << e.what() << "\n";
            status = kBadInput;
        }
    });
}

} // namespace rotavist::app
