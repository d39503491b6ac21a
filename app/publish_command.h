// `rotavist publish`: a file-based data logger's line fed to the plant's broker, each sheet
// published retained when it changes. `rotavist simulate --mqtt` feeds its line the same way.
#pragma once

#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/line/line_platform.h"
#include "rotavist/platform/line/sheet_publisher.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace rotavist::app {

// The line's sheets published on the broker for as long as it lives. Throws LineError for a
// line or broker setting that cannot be used.
class BrokerFeed {
public:
    // command names the command in the connection's notes ("rotavist CMD: …").
    BrokerFeed(const std::string& line, const std::string& url, platform::EventLoop& loop,
               const std::string& command);

    const platform::BrokerSettings& settings() const { return m_connection->settings(); }

private:
    std::unique_ptr<platform::LinePlatform> m_platform;
    std::unique_ptr<platform::BrokerConnection> m_connection;
    std::unique_ptr<platform::SheetPublisher> m_publisher;
};

struct PublishArguments {
    std::string line;
    std::string mqtt;
};

void addPublishCommand(CLI::App& app, PublishArguments& arguments, int& status);

} // namespace rotavist::app
