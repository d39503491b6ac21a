/*
 * Checks what a BrokerConnection reports through notes() when a connection or a message fails, and
 * that it falls back to an older protocol. The TLS and packet size tests need a real Mosquitto
 * broker and are skipped without one. The protocol tests use a small listener on a local socket,
 * which answers from its own thread while the test's thread runs the event loop. The connection
 * makes progress while that loop runs, so tests wait with runUntil or settle.
 */
#include "rotavist/platform/broker/broker_connection.h"

#include "broker_test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace rotavist::platform {
namespace {

using testing::MosquittoBroker;
using testing::runUntil;

// Opens a connection just long enough to hear its first note, then drops it. If none comes before
// runUntil gives up, a placeholder is returned, since front() on an empty list is undefined.
std::string firstNote(HeadlessEventLoop& loop, const BrokerSettings& settings) {
    BrokerConnection connection(loop, settings);
    runUntil(loop, [&] { return !connection.notes().empty(); });
    return connection.notes().empty() ? std::string("<nothing said>") : connection.notes().front();
}

TEST(BrokerConnectionTest, AFailedConnectionSaysItsRealReason) {
    ROTAVIST_SKIP_UNLESS_BROKER();
    MosquittoBroker broker({"", "", true});
    HeadlessEventLoop loop;
    struct Case {
        const char* what;
        std::string host;
        bool trusted;
        const char* said;
    };
    // The first row sets no CA file, so the broker's certificate cannot be verified. The second
    // trusts the CA but connects by a name that the certificate does not carry.
    const Case cases[] = {
        {"a CA not trusted", "127.0.0.1", false,
         "cannot be reached (certificate verification failed: "},
        {"a certificate for another name", "localhost", true,
         "cannot be reached (certificate verification failed: hostname mismatch)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings are made anew for every row, so a CA file set for one does not reach another.
        auto settings = testing::settingsFor(broker, "panel");
        settings.host = c.host;
        if (c.trusted)
            settings.caFile = broker.caFile();
        const std::string note = firstNote(loop, settings);
        EXPECT_NE(note.find(c.said), std::string::npos) << note;
    }
    // Nothing listening on the port.
    auto closed = testing::settingsFor(broker, "panel");
    // With TLS off and a free port, what fails is the TCP connect itself, and the note must carry
    // the system's reason.
    closed.tls = false;
    closed.port = testing::freeLocalPort();
    const std::string note = firstNote(loop, closed);
    EXPECT_NE(note.find("cannot be reached (Connection refused)"), std::string::npos) << note;
}

TEST(BrokerConnectionTest, APayloadTheBrokerWillNotTakeIsSaidAndNotWaitedFor) {
    ROTAVIST_SKIP_UNLESS_BROKER();
    MosquittoBroker broker({"", "", false, true, "max_packet_size 1000\n"});
    HeadlessEventLoop loop;
    BrokerConnection connection(loop, testing::settingsFor(broker, "logger"));
    ASSERT_TRUE(runUntil(loop, [&] { return connection.connected(); }));
    // 2000 bytes are over the broker's limit of 1000 for a packet; the small message after it
    // fits.
    connection.publish("plant/sheet/big", std::string(2000, 'x'));
    connection.publish("plant/sheet/small", "A,B\n");
    const auto start = std::chrono::steady_clock::now();
    // settle must return true well inside its 5 seconds. Were the refused message still counted as
    // under way, it would wait until the time is up.
    EXPECT_TRUE(connection.settle(std::chrono::seconds(5)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    // One note in all means that the small message brought no complaint.
    ASSERT_EQ(connection.notes().size(), 1u);
    EXPECT_NE(connection.notes()[0].find("was not sent plant/sheet/big: Packet larger"),
              std::string::npos)
        << connection.notes()[0];
}

// A broker that speaks only MQTT 3.1.1: it refuses a CONNECT of another protocol level as
// such a broker does, and accepts a 3.1.1 one. Enough for a connection to come up. Made
// silent, it closes every connection as soon as its CONNECT has come, without an answer.
class Mqtt311Listener {
public:
    explicit Mqtt311Listener(bool silent = false)
        : m_port(testing::freeLocalPort()), m_silent(silent) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(m_port));
        // Listening starts before the constructor returns, so a client can connect at once, even
        // if the thread has not reached accept yet.
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 4) != 0)
            throw std::runtime_error("cannot listen");
        // Started last, because serve() uses the socket and the silent flag from its first step.
        m_thread = std::thread([this] { serve(); });
    }
    ~Mqtt311Listener() {
        // The flag is set before shutdown wakes the blocked accept, so serve() leaves its loop.
        // The join must come before the members go, as the thread still uses them.
        m_stopping = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }
    int port() const { return m_port; }
    int refusedLevel() const { return m_refusedLevel; }

private:
    void serve() {
        // Accepted clients stay open until the loop ends; closing one earlier would look like a
        // lost connection to the test.
        std::vector<int> clients;
        while (!m_stopping) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                break;
            unsigned char packet[512];
            const ssize_t got = ::recv(client, packet, sizeof packet, 0);
            // Fixed header, remaining length (one byte here), "\0\4MQTT", the level.
            if (got < 9 || packet[0] != 0x10 || m_silent) {
                ::close(client);
                continue;
            }
            // Byte 0 is the packet type, 1 the remaining length, 2 to 7 the protocol's name with
            // its length, and 8 the level. That is why fewer than 9 bytes are turned away above.
            const int level = packet[8];
            // Both answers are a CONNACK; the last byte is 0 for accepted and 1 for a protocol
            // level that is not supported.
            const unsigned char accepted[] = {0x20, 0x02, 0x00, 0x00};
            const unsigned char refused[] = {0x20, 0x02, 0x00, 0x01};
            if (level == 4) {
                ::send(client, accepted, sizeof accepted, MSG_NOSIGNAL);
                clients.push_back(client);
            } else {
                // Noted before the refusal goes out, so the level is there by the time the client
                // can react to it.
                m_refusedLevel = level;
                ::send(client, refused, sizeof refused, MSG_NOSIGNAL);
                ::close(client);
            }
        }
        for (const int client : clients)
            ::close(client);
    }

    int m_port = 0;
    bool m_silent = false;
    int m_socket = -1;
    // Atomic, like the level below, because the test's thread and the serving thread both use it.
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_refusedLevel{0};
    std::thread m_thread;
};

TEST(BrokerConnectionTest, ABrokerOfMqtt311IsSpokenToInIt) {
    // Declared before the connection, so it is destroyed after it and the broker outlives its
    // client.
    Mqtt311Listener listener;
    HeadlessEventLoop loop;
    BrokerSettings settings =
        parseBrokerUrl("mqtt://127.0.0.1:" + std::to_string(listener.port()) + "/plant");
    settings.clientId = "panel";
    BrokerConnection connection(loop, settings);
    ASSERT_TRUE(runUntil(
        loop, [&] { return connection.connected(); }, std::chrono::seconds(5)));
    // Level 5 is MQTT 5, tried first and refused; the connection that came up is therefore a
    // second attempt at level 4. The refusal on the way must leave no note.
    EXPECT_EQ(listener.refusedLevel(), 5);
    EXPECT_TRUE(connection.notes().empty()) << connection.notes().front();
}

// A connection lost before the broker's answer is said as lost: the library's code for it is
// no reason the broker gave.
TEST(BrokerConnectionTest, AConnectionClosedBeforeTheAnswerIsSaidAsLost) {
    Mqtt311Listener listener(true);
    HeadlessEventLoop loop;
    BrokerSettings settings =
        parseBrokerUrl("mqtt://127.0.0.1:" + std::to_string(listener.port()) + "/plant");
    settings.clientId = "panel";
    const std::string note = firstNote(loop, settings);
    EXPECT_NE(note.find("cannot be reached ("), std::string::npos) << note;
    // This wording would blame the broker for a reason it did not give.
    EXPECT_EQ(note.find("ended the connection"), std::string::npos) << note;
}

} // namespace
} // namespace rotavist::platform
