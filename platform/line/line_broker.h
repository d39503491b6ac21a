// A line's panel on the plant's broker: one connection, the broker's process variables over
// the line's own, and the sheets from the broker instead of the data folder. What the
// connection says (the broker gone or back, a refusal, a refused payload) goes to the line's
// error log, one line each.
#pragma once

#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/line/line_platform.h"
#include "rotavist/platform/variables/broker_variable_server.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>

namespace rotavist::platform {

struct BrokerChoice {
    std::string url; // empty: line.json's "mqtt", and no broker when that is empty too
    std::string station;
};

// The settings of the broker chosen for a line: the address, the credentials from line.json's
// file and then the environment, the CA file, a client id of the station. Throws LineError
// saying what cannot be used (never a secret).
BrokerSettings lineBrokerSettings(const LinePlatform& platform, const BrokerChoice& choice);

class LineBroker {
public:
    // Connects, plugs the broker's variables and sheets into the platform and waits (up to
    // line.json's mqttStartBoundMs) for the retained variables. The loop must outlive the
    // object, and the object the platform, which holds its variable server and sheet objects.
    // Throws LineError as lineBrokerSettings does.
    LineBroker(LinePlatform& platform, EventLoop& loop, const BrokerChoice& choice);

    BrokerConnection& connection() { return *m_connection; }
    BrokerVariableServer& variables() { return *m_variables; }
    // {"address", "station", "connected", "notes"} for show --json.
    nlohmann::json describe() const;

private:
    std::unique_ptr<BrokerConnection> m_connection;
    std::shared_ptr<BrokerVariableServer> m_variables;
    std::string m_station;
};

} // namespace rotavist::platform
