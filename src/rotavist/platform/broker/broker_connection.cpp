#include "rotavist/platform/broker/broker_connection.h"

#include "rotavist/platform/broker/topic_names.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace rotavist::platform {
namespace {

// Published at least once, so the broker surely holds the state; received at most once, since
// a lost message is the retained state sent again when the subscription is made again, and
// the broker then sends a subscription's retained messages in order before answering the next
// one (at QoS 1 it would hold back all but the first few), which settle() relies on.
constexpr int kPublishQos = 1;
constexpr int kSubscribeQos = 0;
constexpr std::size_t kMostNotes = 100;
// How long one round of the network thread may sleep in select() when nothing happens; it is
// woken at once by anything sent, so this only paces the keep-alive.
constexpr int kNetworkWaitMs = 1000;

void initialiseLibrary() {
    static const int once = [] {
        mosquitto_lib_init();
        return 0;
    }();
    (void)once;
}

} // namespace

BrokerConnection::BrokerConnection(EventLoop& loop, BrokerSettings settings)
    : m_loop(loop), m_settings(std::move(settings)), m_speaksMqtt5(m_settings.mqtt5) {
    initialiseLibrary();
    m_client = mosquitto_new(m_settings.clientId.empty() ? nullptr : m_settings.clientId.c_str(),
                             true, this);
    if (m_client == nullptr)
        throw std::runtime_error("the broker client cannot be created");
    // The library is told that another thread than ours runs its network loop, so that
    // publishing from the UI thread only queues and wakes that thread.
    mosquitto_threaded_set(m_client, true);
    // MQTT 5, so that the broker can be told the largest packet the panel takes; a broker
    // that speaks only 3.1.1 refuses it, and the connection falls back (see run()).
    mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    // A sheet's last segment goes out at once rather than waiting for the broker's delayed
    // acknowledgement of the one before (up to 40 ms on Linux).
    mosquitto_int_option(m_client, MOSQ_OPT_TCP_NODELAY, 1);
    // Every publish goes out at once and in order, none held back behind the first 20 in
    // flight (an MQTT 5 broker may still bound them: settle() waits for those).
    mosquitto_max_inflight_messages_set(m_client, 0);
    if (!m_settings.username.empty() &&
        mosquitto_username_pw_set(m_client, m_settings.username.c_str(),
                                  m_settings.password.empty()
                                      ? nullptr
                                      : m_settings.password.c_str()) != MOSQ_ERR_SUCCESS) {
        mosquitto_destroy(m_client);
        throw std::runtime_error("the broker user name cannot be used");
    }
    if (m_settings.tls) {
        std::error_code error;
        if (!m_settings.caFile.empty() &&
            !std::filesystem::is_regular_file(m_settings.caFile, error)) {
            mosquitto_destroy(m_client);
            throw std::runtime_error("the broker's CA file '" + m_settings.caFile.string() +
                                     "' does not exist");
        }
        try {
            m_certificates = std::make_unique<CertificateCheck>(m_settings.host, m_settings.caFile);
        } catch (...) {
            mosquitto_destroy(m_client);
            throw;
        }
        int code = m_certificates->useFor(m_client);
        if (code == MOSQ_ERR_SUCCESS)
            code = m_settings.caFile.empty()
                       ? mosquitto_tls_set(m_client, nullptr, "/etc/ssl/certs", nullptr, nullptr,
                                           nullptr)
                       : mosquitto_tls_set(m_client, m_settings.caFile.c_str(), nullptr, nullptr,
                                           nullptr, nullptr);
        if (code != MOSQ_ERR_SUCCESS) {
            mosquitto_destroy(m_client);
            throw std::runtime_error("TLS to the broker cannot be set up: " +
                                     std::string(mosquitto_strerror(code)));
        }
    }
    mosquitto_connect_callback_set(m_client, &BrokerConnection::onConnectCallback);
    mosquitto_message_callback_set(m_client, &BrokerConnection::onMessageCallback);
    mosquitto_subscribe_callback_set(m_client, &BrokerConnection::onSubscribeCallback);
    mosquitto_publish_callback_set(m_client, &BrokerConnection::onPublishCallback);
    mosquitto_disconnect_v5_callback_set(m_client, &BrokerConnection::onDisconnectCallback);

    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        mosquitto_destroy(m_client);
        throw std::runtime_error("the broker client cannot wake the event loop: " +
                                 std::string(std::strerror(errno)));
    }
    m_wakeWatch = m_loop.watchReadable(m_wakeFd, [this] {
        std::uint64_t count = 0;
        while (::read(m_wakeFd, &count, sizeof count) > 0) {
        }
        drain();
    });
    m_thread = std::thread([this] { run(); });
}

BrokerConnection::~BrokerConnection() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    mosquitto_disconnect(m_client); // wakes the network thread from select()
    m_thread.join();
    m_loop.unwatchReadable(m_wakeWatch);
    ::close(m_wakeFd);
    mosquitto_destroy(m_client);
}

BrokerConnection::Id BrokerConnection::subscribe(const std::string& filter,
                                                 MessageHandler onMessage,
                                                 EventLoop::Task onAcknowledged) {
    const Id id = m_nextId++;
    m_subscriptions.emplace(id, Subscription{filter,
                                             std::make_shared<MessageHandler>(std::move(onMessage)),
                                             std::move(onAcknowledged), false});
    {
        std::lock_guard lock(m_mutex);
        ++m_filters[filter];
    }
    // Subscribing again to a filter already held makes the broker send its retained messages
    // again, which the new subscriber needs. While the broker is gone this fails, and the
    // network thread subscribes to every filter when it is back.
    int mid = 0;
    if (mosquitto_subscribe(m_client, &mid, filter.c_str(), kSubscribeQos) == MOSQ_ERR_SUCCESS)
        m_pendingAcks[mid] = filter;
    return id;
}

BrokerConnection::Id BrokerConnection::onReconnected(EventLoop::Task task) {
    const Id id = m_nextId++;
    m_reconnectedHandlers.emplace(id, std::move(task));
    return id;
}

void BrokerConnection::removeReconnectedHandler(Id handler) {
    m_reconnectedHandlers.erase(handler);
}

void BrokerConnection::unsubscribe(Id subscription) {
    const auto found = m_subscriptions.find(subscription);
    if (found == m_subscriptions.end())
        return;
    const std::string filter = found->second.filter;
    m_subscriptions.erase(found);
    bool last = false;
    {
        std::lock_guard lock(m_mutex);
        const auto users = m_filters.find(filter);
        if (users != m_filters.end() && --users->second == 0) {
            m_filters.erase(users);
            last = true;
        }
    }
    if (last)
        mosquitto_unsubscribe(m_client, nullptr, filter.c_str());
}

void BrokerConnection::publish(const std::string& topic, std::string payload) {
    const auto kept = std::make_shared<const std::string>(std::move(payload));
    {
        std::lock_guard lock(m_mutex);
        m_unsent[topic] = Unsent{kept, -1};
        m_publishing = true;
    }
    int mid = 0;
    const int code =
        mosquitto_publish(m_client, &mid, topic.c_str(), static_cast<int>(kept->size()),
                          kept->data(), kPublishQos, true);
    const int savedErrno = errno;
    // Not connected: kept, and sent when the broker is back. Any other failure (a payload
    // larger than the broker takes) would fail again: said, and not kept.
    const bool sent = code == MOSQ_ERR_SUCCESS;
    const bool hopeless = !sent && code != MOSQ_ERR_NO_CONN;
    {
        std::lock_guard lock(m_mutex);
        m_publishing = false;
        const bool confirmed = sent && m_earlyConfirmations.contains(mid);
        m_earlyConfirmations.clear();
        const auto found = m_unsent.find(topic);
        if (found != m_unsent.end() && found->second.payload == kept && found->second.mid < 0) {
            if (confirmed || hopeless)
                m_unsent.erase(found);
            else if (sent)
                found->second.mid = mid;
        }
    }
    m_changed.notify_all();
    if (hopeless)
        say("The broker " + m_settings.address() + " was not sent " + topic + ": " +
            reasonOf(code, savedErrno));
}

bool BrokerConnection::settle(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    const auto waitUntil = [&](const std::function<bool()>& done) {
        for (;;) {
            drain();
            if (done())
                return true;
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_until(lock, deadline,
                                      [this] { return !m_incoming.empty() || m_stopping; }))
                return false;
            if (m_stopping)
                return false;
        }
    };
    const bool subscribed = waitUntil([this] {
        return std::all_of(m_subscriptions.begin(), m_subscriptions.end(),
                           [](const auto& entry) { return entry.second.acknowledged; });
    });
    if (!subscribed)
        return false;
    // Over MQTT 5 the broker bounds the publishes in flight (its Receive Maximum), so some
    // may still be queued here: they are waited for, as a subscription would not be answered
    // after them.
    {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_until(lock, deadline,
                                  [this] { return m_unsent.empty() || m_stopping; }) ||
            m_stopping)
            return false;
    }
    // The broker answers in order: once a subscription made after all the others is
    // acknowledged, their retained messages have come.
    bool synced = false;
    const Id marker = subscribe(
        m_settings.topic("sync/" + encodeTopicLevel(m_settings.clientId)), [](const Message&) {},
        [&synced] { synced = true; });
    const bool done = waitUntil([&synced] { return synced; });
    unsubscribe(marker);
    return done;
}

void BrokerConnection::run() {
    auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(kFirstRetry);
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
        }
        int code = connectOnce();
        int savedErrno = errno;
        if (code == MOSQ_ERR_SUCCESS) {
            for (;;) {
                code = mosquitto_loop(m_client, kNetworkWaitMs, 1);
                savedErrno = errno;
                std::lock_guard lock(m_mutex);
                if (code != MOSQ_ERR_SUCCESS || m_stopping)
                    break;
            }
        }
        std::unique_lock lock(m_mutex);
        if (m_stopping)
            return;
        if (m_fallBack) {
            // The broker refused MQTT 5: again at once with 3.1.1.
            m_fallBack = false;
            continue;
        }
        if (m_acceptedThisRound)
            delay = std::chrono::duration_cast<std::chrono::milliseconds>(kFirstRetry);
        m_acceptedThisRound = false;
        lock.unlock();
        Incoming lost;
        lost.kind = Kind::Lost;
        lost.text = reasonOf(code == MOSQ_ERR_SUCCESS ? MOSQ_ERR_CONN_LOST : code, savedErrno);
        lock.lock();
        m_disconnectReason.clear();
        lock.unlock();
        push(std::move(lost));
        lock.lock();
        m_changed.wait_for(lock, delay, [this] { return m_stopping; });
        delay = std::min(delay * 2,
                         std::chrono::duration_cast<std::chrono::milliseconds>(kLongestRetry));
    }
}

int BrokerConnection::connectOnce() {
    bool mqtt5 = false;
    {
        std::lock_guard lock(m_mutex);
        mqtt5 = m_speaksMqtt5;
    }
    if (!mqtt5) {
        mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        return mosquitto_connect(m_client, m_settings.host.c_str(), m_settings.port,
                                 kKeepAliveSeconds);
    }
    mosquitto_property* properties = nullptr;
    if (mosquitto_property_add_int32(&properties, MQTT_PROP_MAXIMUM_PACKET_SIZE, kLargestPacket) !=
        MOSQ_ERR_SUCCESS)
        return MOSQ_ERR_NOMEM;
    const int code = mosquitto_connect_bind_v5(m_client, m_settings.host.c_str(), m_settings.port,
                                               kKeepAliveSeconds, nullptr, properties);
    mosquitto_property_free_all(&properties);
    return code;
}

std::string BrokerConnection::reasonOf(int code, int savedErrno) {
    switch (code) {
    case MOSQ_ERR_ERRNO:
        return std::strerror(savedErrno); // "Connection refused", "No route to host"
    case MOSQ_ERR_EAI:
        return "the host name cannot be resolved";
    case MOSQ_ERR_KEEPALIVE:
        return "no answer within the keep-alive time of " + std::to_string(kKeepAliveSeconds) +
               " s";
    case MOSQ_ERR_TLS:
    case MOSQ_ERR_TLS_HANDSHAKE: {
        const std::string failure = m_certificates ? m_certificates->takeFailure() : std::string();
        if (!failure.empty())
            return "certificate verification failed: " + failure;
        return "the TLS handshake failed (is it a TLS port?)";
    }
    default: {
        std::lock_guard lock(m_mutex);
        if (!m_disconnectReason.empty())
            return "the broker ended the connection: " + m_disconnectReason;
        const std::string text = mosquitto_strerror(code);
        return text == "Unknown error." ? "error " + std::to_string(code) + " of the client library"
                                        : text;
    }
    }
}

void BrokerConnection::onDisconnectCallback(mosquitto*, void* self, int reason,
                                            const mosquitto_property*) {
    auto& connection = *static_cast<BrokerConnection*>(self);
    std::lock_guard lock(connection.m_mutex);
    // Over MQTT 5 a broker that ends the connection says why (a session taken over, the
    // server shutting down), always with a code of 128 or more; a lower one, and any over
    // 3.1.1, is the library's own code for a connection that was lost.
    if (connection.m_speaksMqtt5 && reason >= 128 && reason < 256)
        connection.m_disconnectReason = mosquitto_reason_string(reason);
}

void BrokerConnection::onConnectCallback(mosquitto* client, void* self, int code) {
    auto& connection = *static_cast<BrokerConnection*>(self);
    if (code != 0) {
        bool mqtt5 = false;
        {
            std::lock_guard lock(connection.m_mutex);
            mqtt5 = connection.m_speaksMqtt5;
            if (mqtt5 && code == MQTT_RC_UNSUPPORTED_PROTOCOL_VERSION) {
                connection.m_speaksMqtt5 = false;
                connection.m_fallBack = true;
                mosquitto_disconnect(client);
                return;
            }
        }
        Incoming refused;
        refused.kind = Kind::Refused;
        refused.text = mqtt5 ? mosquitto_reason_string(code) : mosquitto_connack_string(code);
        connection.push(std::move(refused));
        return;
    }
    std::vector<Incoming> events;
    {
        std::lock_guard lock(connection.m_mutex);
        connection.m_acceptedThisRound = true;
        for (const auto& [filter, users] : connection.m_filters) {
            int mid = 0;
            if (mosquitto_subscribe(client, &mid, filter.c_str(), kSubscribeQos) ==
                MOSQ_ERR_SUCCESS) {
                Incoming resubscribed;
                resubscribed.kind = Kind::Resubscribed;
                resubscribed.mid = mid;
                resubscribed.text = filter;
                events.push_back(std::move(resubscribed));
            }
        }
        for (auto& [topic, unsent] : connection.m_unsent) {
            int mid = 0;
            if (mosquitto_publish(client, &mid, topic.c_str(),
                                  static_cast<int>(unsent.payload->size()), unsent.payload->data(),
                                  kPublishQos, true) == MOSQ_ERR_SUCCESS)
                unsent.mid = mid;
        }
    }
    events.push_back(Incoming{Kind::Connected, {}, 0, {}});
    for (auto& event : events)
        connection.push(std::move(event));
}

void BrokerConnection::onMessageCallback(mosquitto*, void* self, const mosquitto_message* message) {
    Incoming incoming;
    incoming.kind = Kind::Message;
    incoming.message.topic = message->topic;
    const auto length = static_cast<std::size_t>(std::max(message->payloadlen, 0));
    if (length > kLargestPayload)
        incoming.message.refusedLength = length;
    else if (length > 0)
        incoming.message.payload.assign(static_cast<const char*>(message->payload),
                                        static_cast<std::size_t>(message->payloadlen));
    static_cast<BrokerConnection*>(self)->push(std::move(incoming));
}

void BrokerConnection::onSubscribeCallback(mosquitto*, void* self, int mid, int, const int*) {
    Incoming acknowledged;
    acknowledged.kind = Kind::Acknowledged;
    acknowledged.mid = mid;
    static_cast<BrokerConnection*>(self)->push(std::move(acknowledged));
}

void BrokerConnection::onPublishCallback(mosquitto*, void* self, int mid) {
    auto& connection = *static_cast<BrokerConnection*>(self);
    {
        std::lock_guard lock(connection.m_mutex);
        // The broker may confirm a publish before publish() has noted its message id.
        if (std::erase_if(connection.m_unsent,
                          [mid](const auto& entry) { return entry.second.mid == mid; }) == 0 &&
            connection.m_publishing)
            connection.m_earlyConfirmations.insert(mid);
    }
    connection.m_changed.notify_all();
}

void BrokerConnection::push(Incoming incoming) {
    {
        std::lock_guard lock(m_mutex);
        m_incoming.push_back(std::move(incoming));
    }
    m_changed.notify_all();
    wakeUp();
}

void BrokerConnection::wakeUp() {
    const std::uint64_t one = 1;
    // A full counter (never in practice) still leaves the descriptor readable.
    [[maybe_unused]] const auto written = ::write(m_wakeFd, &one, sizeof one);
}

void BrokerConnection::drain() {
    for (;;) {
        std::deque<Incoming> batch;
        {
            std::lock_guard lock(m_mutex);
            batch.swap(m_incoming);
        }
        if (batch.empty())
            return;
        for (auto& incoming : batch)
            handle(incoming);
    }
}

void BrokerConnection::handle(Incoming& incoming) {
    switch (incoming.kind) {
    case Kind::Message: {
        ++m_received.messages;
        m_received.bytes +=
            incoming.message.topic.size() +
            std::max(incoming.message.payload.size(), incoming.message.refusedLength);
        std::vector<std::pair<Id, std::shared_ptr<MessageHandler>>> receivers;
        for (const auto& [id, subscription] : m_subscriptions) {
            bool matches = false;
            if (mosquitto_topic_matches_sub(subscription.filter.c_str(),
                                            incoming.message.topic.c_str(),
                                            &matches) == MOSQ_ERR_SUCCESS &&
                matches)
                receivers.emplace_back(id, subscription.onMessage);
        }
        for (const auto& [id, handler] : receivers)
            if (m_subscriptions.contains(id) && *handler)
                (*handler)(incoming.message);
        break;
    }
    case Kind::Resubscribed:
        m_pendingAcks[incoming.mid] = incoming.text;
        break;
    case Kind::Acknowledged: {
        const auto found = m_pendingAcks.find(incoming.mid);
        if (found == m_pendingAcks.end())
            break;
        const std::string filter = found->second;
        m_pendingAcks.erase(found);
        acknowledge(filter);
        break;
    }
    case Kind::Connected: {
        m_connected = true;
        m_lastRefusal.clear();
        if (m_lossSaid)
            say("The broker " + m_settings.address() + " is back", true);
        m_lossSaid = false;
        const bool again = m_everConnected;
        m_everConnected = true;
        if (again) {
            std::vector<Id> handlers;
            for (const auto& [id, task] : m_reconnectedHandlers)
                handlers.push_back(id);
            for (const Id id : handlers)
                if (const auto found = m_reconnectedHandlers.find(id);
                    found != m_reconnectedHandlers.end()) {
                    const EventLoop::Task task = found->second;
                    task();
                }
        }
        break;
    }
    case Kind::Refused:
        if (incoming.text != m_lastRefusal)
            say("The broker " + m_settings.address() + " refused the connection: " + incoming.text);
        m_lastRefusal = incoming.text;
        m_lossSaid = true;
        break;
    case Kind::Lost: {
        const bool wasConnected = m_connected;
        m_connected = false;
        if (!m_lossSaid)
            say(std::string("The broker ") + m_settings.address() +
                (wasConnected ? " is gone (" : " cannot be reached (") + incoming.text +
                "); the display keeps its last figures and reconnects");
        m_lossSaid = true;
        break;
    }
    }
}

void BrokerConnection::acknowledge(const std::string& filter) {
    std::vector<Id> waiting;
    for (const auto& [id, subscription] : m_subscriptions)
        if (subscription.filter == filter && !subscription.acknowledged)
            waiting.push_back(id);
    for (const Id id : waiting) {
        const auto found = m_subscriptions.find(id);
        if (found == m_subscriptions.end())
            continue;
        found->second.acknowledged = true;
        const EventLoop::Task task = found->second.onAcknowledged;
        if (task)
            task();
    }
}

void BrokerConnection::say(const std::string& note, bool informative) {
    if (m_notes.size() == kMostNotes)
        m_notes.erase(m_notes.begin());
    m_notes.push_back(note);
    if (m_noteHandler)
        m_noteHandler(note, informative);
}

} // namespace rotavist::platform
