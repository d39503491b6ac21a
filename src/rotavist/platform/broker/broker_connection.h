// One client connection to the plant's MQTT broker, shared by a panel's sheet sources and its
// process variables. The network runs on a thread of its own; everything it receives reaches
// the subscribers on the host's event loop (woken through an eventfd), so no control event is
// ever raised off the UI thread. Losing the broker is said once; the connection comes back
// with a back-off of 1 s doubling to 30 s, subscribes again and sends what was published
// while it was gone (the last value of each topic).
#pragma once

#include "rotavist/platform/broker/broker_settings.h"
#include "rotavist/platform/broker/certificate_check.h"
#include "rotavist/platform/events/event_loop.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct mosquitto;
struct mosquitto_message;
typedef struct mqtt5__property mosquitto_property;

namespace rotavist::platform {

class BrokerConnection {
public:
    using Id = std::uint64_t;
    struct Message {
        std::string topic;
        std::string payload;
        // The length of a payload over kLargestPayload, which is not taken (payload stays
        // empty); 0 for one taken.
        std::size_t refusedLength = 0;
    };
    using MessageHandler = std::function<void(const Message&)>;
    // The note and whether it only informs (the broker back) rather than warns.
    using NoteHandler = std::function<void(const std::string&, bool informative)>;

    static constexpr std::chrono::seconds kFirstRetry{1};
    static constexpr std::chrono::seconds kLongestRetry{30};
    static constexpr int kKeepAliveSeconds = 30;
    // The largest payload taken: that of the largest sheet. A larger one is refused by its
    // length before it is copied, and an MQTT 5 broker is told not to send it at all.
    static constexpr std::size_t kLargestPayload = 8 * 1024 * 1024;
    // The largest packet the broker may send: the payload, the longest topic MQTT allows and
    // room for the packet's header and properties.
    static constexpr std::uint32_t kLargestPacket = kLargestPayload + 65535 + 1024;

    // Starts connecting in the background at once. The loop must outlive the connection.
    // Throws std::runtime_error when the client cannot be set up (TLS files that cannot be
    // used).
    BrokerConnection(EventLoop& loop, BrokerSettings settings);
    ~BrokerConnection();
    BrokerConnection(const BrokerConnection&) = delete;
    BrokerConnection& operator=(const BrokerConnection&) = delete;

    // Subscribes to filter (QoS 0: see the .cpp). onMessage gets each message on it, retained ones
    // included; onAcknowledged runs once, when the broker has taken the subscription. Both on the
    // loop.
    Id subscribe(const std::string& filter, MessageHandler onMessage,
                 EventLoop::Task onAcknowledged = {});
    // Nothing of the subscription arrives after this.
    void unsubscribe(Id subscription);
    // Publishes retained at QoS 1; while the broker is gone the last payload of each topic is
    // kept and sent when it is back. An empty payload clears the topic's retained message. A
    // payload the broker will not take (larger than it accepts) is said and dropped.
    void publish(const std::string& topic, std::string payload);

    // Blocks until every subscription made so far is acknowledged, every publish confirmed and
    // the messages retained for the subscriptions have been delivered, or bound has passed.
    // Returns whether all came in time.
    bool settle(std::chrono::milliseconds bound);

    // Runs task on the loop each time the connection comes back after a loss (not the first
    // time it is made): a broker restarted without its state must be given it again.
    Id onReconnected(EventLoop::Task task);
    void removeReconnectedHandler(Id handler);

    // Whether the connection is up, as last delivered on the loop.
    bool connected() const { return m_connected; }
    // The losses, returns and refusals, as said to the note handler (bounded).
    const std::vector<std::string>& notes() const { return m_notes; }
    // Says a note of a user of the connection (a refused payload) with the connection's own.
    void note(const std::string& text) { say(text); }
    // Each note goes to handler too (the line's log).
    void setNoteHandler(NoteHandler handler) { m_noteHandler = std::move(handler); }
    const BrokerSettings& settings() const { return m_settings; }
    // What the broker sent so far: messages, and their topics' and payloads' bytes.
    struct Received {
        std::uint64_t messages = 0;
        std::uint64_t bytes = 0;
    };
    Received received() const { return m_received; }
    // The loop everything received is handed on.
    EventLoop& loop() const { return m_loop; }

private:
    enum class Kind { Message, Acknowledged, Resubscribed, Connected, Refused, Lost };
    struct Incoming {
        Kind kind = Kind::Message;
        Message message;
        int mid = 0;
        std::string text; // the filter of Resubscribed, the reason of Refused and Lost
    };
    struct Subscription {
        std::string filter;
        std::shared_ptr<MessageHandler> onMessage;
        EventLoop::Task onAcknowledged;
        bool acknowledged = false;
    };
    struct Unsent {
        // Shared with the publish() handing it to the library: a sheet is not copied to be kept.
        std::shared_ptr<const std::string> payload;
        int mid = -1; // of the publish awaiting its acknowledgement, -1 when not sent
    };

    static void onConnectCallback(mosquitto*, void* self, int code);
    static void onMessageCallback(mosquitto*, void* self, const mosquitto_message* message);
    static void onSubscribeCallback(mosquitto*, void* self, int mid, int count, const int*);
    static void onPublishCallback(mosquitto*, void* self, int mid);
    static void onDisconnectCallback(mosquitto*, void* self, int reason, const mosquitto_property*);

    void run();
    int connectOnce();
    // What a failure of the library means, in words for a note.
    std::string reasonOf(int code, int savedErrno);
    void push(Incoming incoming);
    void drain();
    void handle(Incoming& incoming);
    void acknowledge(const std::string& filter);
    void say(const std::string& note, bool informative = false);
    void wakeUp();

    EventLoop& m_loop;
    BrokerSettings m_settings;
    mosquitto* m_client = nullptr;
    std::unique_ptr<CertificateCheck> m_certificates; // with TLS
    int m_wakeFd = -1;
    EventLoop::Id m_wakeWatch = 0;

    // Shared with the network thread.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Incoming> m_incoming;
    std::map<std::string, int> m_filters;   // subscribed filters and their subscribers
    std::map<std::string, Unsent> m_unsent; // retained publishes the broker has not confirmed
    bool m_publishing = false;              // publish() is handing a message to the library
    std::set<int> m_earlyConfirmations;     // confirmed meanwhile, before it noted their id
    bool m_stopping = false;
    bool m_acceptedThisRound = false; // the broker took the connection since the last loss
    bool m_speaksMqtt5 = true;        // cleared for a broker that refused MQTT 5 (or 3.1.1 chosen)
    std::string m_disconnectReason;   // said by the broker as it ended the connection
    bool m_fallBack = false;          // it did so just now: connect again with 3.1.1 at once
    std::thread m_thread;

    // The loop's own.
    Id m_nextId = 1;
    std::map<Id, Subscription> m_subscriptions;
    std::map<int, std::string> m_pendingAcks; // subscribe message id to filter
    bool m_connected = false;
    bool m_everConnected = false;
    Received m_received;
    std::map<Id, EventLoop::Task> m_reconnectedHandlers;
    bool m_lossSaid = false;
    std::string m_lastRefusal;
    std::vector<std::string> m_notes;
    NoteHandler m_noteHandler;
};

} // namespace rotavist::platform
