// A line's panel on the plant's broker: one connection, the broker's process variables over
// the line's own, and the sheets from the broker instead of the data folder. What the
// connection says (the broker gone or back, a refusal, a refused payload) goes to the line's
// error log, one line each.
#pragma once

#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/line/held_shift_times.h"
#include "rotavist/platform/line/line_platform.h"
#include "rotavist/platform/variables/broker_variable_server.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    // line.json's mqttStartBoundMs) for the retained variables, then as long again for the
    // times of the retained sheets when the variables came. The loop and the platform
    // must outlive the object, which unplugs itself from the platform; the sheet objects it
    // made must be gone before it. Throws LineError as lineBrokerSettings does.
    // localVariables are the host's own settings over the broker's (`--set`), in place before
    // the machine whose sheet times are followed is read.
    LineBroker(LinePlatform& platform, EventLoop& loop, const BrokerChoice& choice,
               const std::vector<std::pair<std::string, Value>>& localVariables = {});
    ~LineBroker();
    LineBroker(const LineBroker&) = delete;
    LineBroker& operator=(const LineBroker&) = delete;

    BrokerConnection& connection() { return *m_connection; }
    BrokerVariableServer& variables() { return *m_variables; }
    // The dates and times of the sheets the broker holds, for the shift selection.
    const HeldShiftTimes& heldTimes() const { return *m_heldTimes; }
    // Told after the times of a sheet the broker holds came or changed.
    void setHeldTimesListener(std::function<void()> listener) {
        m_heldTimes->setChangeListener(std::move(listener));
    }
    // {"address", "station", "connected", "notes"} for show --json.
    nlohmann::json describe() const;

private:
    LinePlatform& m_platform;
    std::unique_ptr<BrokerConnection> m_connection;
    std::unique_ptr<HeldShiftTimes> m_heldTimes;
    std::shared_ptr<BrokerVariableServer> m_variables;
    std::string m_station;
};

} // namespace rotavist::platform
