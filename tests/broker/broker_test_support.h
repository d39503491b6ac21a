// Shared pieces of the broker tests: a connection to the test's broker on its own loop (the
// data logger or another panel), and running a loop until something has happened.
#pragma once

#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "support/mosquitto_broker.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace rotavist::testing {

// Runs the loop until done() holds or the time is up; returns done().
inline bool runUntil(platform::HeadlessEventLoop& loop, const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        loop.runFor(std::chrono::milliseconds(10));
    return done();
}

inline platform::BrokerSettings settingsFor(const MosquittoBroker& broker,
                                            const std::string& clientId,
                                            const std::string& prefix = "plant") {
    auto settings = platform::parseBrokerUrl(broker.url(prefix));
    settings.clientId = clientId;
    return settings;
}

// A client that publishes as a data logger would and waits until the broker has each message.
class Publisher {
public:
    Publisher(const MosquittoBroker& broker, const std::string& prefix = "plant")
        : m_connection(m_loop, settingsFor(broker, "test-logger", prefix)) {
        runUntil(m_loop, [this] { return m_connection.connected(); });
    }
    void publish(const std::string& topic, const std::string& payload) {
        m_connection.publish(topic, payload);
        // A subscription made after the publish is answered after it: the broker has it.
        m_connection.settle(std::chrono::seconds(5));
    }
    platform::BrokerConnection& connection() { return m_connection; }
    platform::HeadlessEventLoop& loop() { return m_loop; }

private:
    platform::HeadlessEventLoop m_loop;
    platform::BrokerConnection m_connection;
};

} // namespace rotavist::testing
