// The broker's floor for a message: a libmosquitto client subscribed to a topic of its own
// (QoS 1, MQTT 5, as the logger and the panel speak) publishes there and waits for the message
// to come back through the broker. The broker moves it twice over loopback and the client copies
// it once: the part of a client's time that is not ours.
#pragma once

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace rotavist::bench {

class MosquittoEcho {
public:
    explicit MosquittoEcho(const std::string& clientId) {
        mosquitto_lib_init();
        m_client = mosquitto_new(clientId.c_str(), true, this);
        mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
        mosquitto_message_callback_set(m_client, [](mosquitto*, void* self,
                                                    const mosquitto_message*) {
            static_cast<MosquittoEcho*>(self)->tell([](MosquittoEcho& echo) { ++echo.m_arrived; });
        });
        mosquitto_subscribe_callback_set(
            m_client, [](mosquitto*, void* self, int, int, const int*) {
                static_cast<MosquittoEcho*>(self)->tell(
                    [](MosquittoEcho& echo) { echo.m_subscribed = true; });
            });
    }
    ~MosquittoEcho() {
        if (m_connected) {
            mosquitto_disconnect(m_client);
            mosquitto_loop_stop(m_client, false);
        }
        mosquitto_destroy(m_client);
    }
    MosquittoEcho(const MosquittoEcho&) = delete;
    MosquittoEcho& operator=(const MosquittoEcho&) = delete;

    // Connects and subscribes to the echo topic; false unless the broker took the subscription
    // within ten seconds.
    bool connect(const std::string& host, int port, const std::string& topic) {
        m_topic = topic;
        m_connected = mosquitto_connect(m_client, host.c_str(), port, 30) == MOSQ_ERR_SUCCESS &&
                      mosquitto_loop_start(m_client) == MOSQ_ERR_SUCCESS;
        if (!m_connected ||
            mosquitto_subscribe(m_client, nullptr, topic.c_str(), 1) != MOSQ_ERR_SUCCESS)
            return false;
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [this] { return m_subscribed; });
    }

    // Publishes elsewhere, as a logger does; libmosquitto's result.
    int publish(const std::string& topic, std::string_view bytes, bool retain) {
        return mosquitto_publish(m_client, nullptr, topic.c_str(), static_cast<int>(bytes.size()),
                                 bytes.data(), 1, retain);
    }

    // Milliseconds from publishing the bytes on the echo topic to their coming back, or nothing
    // when they do not within ten seconds.
    std::optional<double> echo(std::string_view bytes, bool retain) {
        std::unique_lock lock(m_mutex);
        const long expected = m_arrived + 1;
        const auto start = std::chrono::steady_clock::now();
        if (publish(m_topic, bytes, retain) != MOSQ_ERR_SUCCESS ||
            !m_changed.wait_for(lock, kPatience, [&] { return m_arrived >= expected; }))
            return std::nullopt;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    }

private:
    static constexpr std::chrono::seconds kPatience{10};

    // Called on libmosquitto's thread.
    template <typename Change> void tell(Change change) {
        std::lock_guard lock(m_mutex);
        change(*this);
        m_changed.notify_all();
    }

    mosquitto* m_client = nullptr;
    std::string m_topic;
    bool m_connected = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    long m_arrived = 0;
    bool m_subscribed = false;
};

} // namespace rotavist::bench
