// Shared pieces of the broker tests: a connection to the test's broker on its own loop (the
// data logger or another panel), and running a loop until something has happened.
#pragma once

#include "rotavist/core/control/shift_record.h"
#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/broker/sheet_topics.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "support/mosquitto_broker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace rotavist::testing {

// The sample line's machines: their Topics by designation, as a publisher is given them.
inline const std::map<std::string, std::string> kSampleMachines{
    {"m1", "VRX1"}, {"m2", "VRX2"}, {"m3", "VRX3"}};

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

// A sheet on its machine's topics, its first lines on the times topic before it, as
// `rotavist publish` does; an empty text clears both.
inline void publishSheet(platform::BrokerConnection& connection, const std::string& machine,
                         platform::SheetKind kind, const std::string& name,
                         const std::string& text) {
    const auto topics = platform::sheetTopics(connection.settings(), machine, kind, name);
    connection.publish(topics.times,
                       std::string(platform::firstLines(text, record::kTimesSheetRow)));
    connection.publish(topics.sheet, text);
}

// What the broker retains under "plant/", topic by topic.
inline std::map<std::string, std::string> retained(const MosquittoBroker& broker,
                                                   const std::string& clientId = "test-watcher") {
    platform::HeadlessEventLoop loop;
    platform::BrokerConnection watcher(loop, settingsFor(broker, clientId));
    std::map<std::string, std::string> held;
    watcher.subscribe("plant/#", [&](const platform::BrokerConnection::Message& message) {
        held[message.topic] = message.payload;
    });
    EXPECT_TRUE(watcher.settle(std::chrono::seconds(5)));
    return held;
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
    // As publishSheet below, waiting until the broker has it.
    void publishSheet(const std::string& machine, platform::SheetKind kind, const std::string& name,
                      const std::string& text) {
        testing::publishSheet(m_connection, machine, kind, name, text);
        m_connection.settle(std::chrono::seconds(5));
    }
    platform::BrokerConnection& connection() { return m_connection; }
    platform::HeadlessEventLoop& loop() { return m_loop; }

private:
    platform::HeadlessEventLoop m_loop;
    platform::BrokerConnection m_connection;
};

} // namespace rotavist::testing
