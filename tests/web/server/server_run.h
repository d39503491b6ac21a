// A real server on a free loopback port, its loop on a thread of its own, and the Beast
// clients the tests talk to it with.
#pragma once

#include "recording_site.h"

#include "rotavist/web/server/web_server.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace rotavist::web::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Headers = std::vector<std::pair<std::string, std::string>>;

// The context runs on its own thread from construction to destruction, so the server's state is
// reached through onLoop. The port is fixed before the thread starts and can be read directly.
class ServerRun {
public:
    ServerRun(Site& site, ServerOptions options) {
        // Address and port are replaced whatever the test passed. Port 0 lets the system pick a
        // free one, so runs side by side do not collide.
        options.address = "127.0.0.1";
        options.port = 0;
        m_server = std::make_unique<WebServer>(m_context, site, std::move(options));
        m_port = m_server->port();
        m_thread = std::thread([this] { m_context.run(); });
    }
    ~ServerRun() {
        // stop() is posted so that it runs on the loop's thread. Releasing the work guard there
        // lets run() return once the remaining handlers are done; while it is held, join would
        // wait forever. The server is destroyed after the join, when no handler is running, and
        // before the context it was built on.
        asio::post(m_context, [this] {
            m_server->stop();
            m_work.reset();
        });
        m_thread.join();
        m_server.reset();
    }
    ServerRun(const ServerRun&) = delete;
    ServerRun& operator=(const ServerRun&) = delete;

    unsigned short port() const { return m_port; }
    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }

    // Runs the function on the server's loop and waits for it.
    template <typename Function> auto onLoop(Function function) {
        using Result = decltype(function());
        std::promise<Result> done;
        // Capturing by reference works because the caller blocks in get() until the function has
        // run. Called from a handler of the same context, this would wait for itself.
        asio::post(m_context, [&] {
            if constexpr (std::is_void_v<Result>) {
                function();
                done.set_value();
            } else {
                done.set_value(function());
            }
        });
        return done.get_future().get();
    }
    std::size_t connections() {
        return onLoop([this] { return m_server->connections(); });
    }

private:
    // Declared first and so destroyed last: the guard and the server both use it.
    asio::io_context m_context;
    // Keeps run() from returning while the server has nothing to do.
    asio::executor_work_guard<asio::io_context::executor_type> m_work =
        asio::make_work_guard(m_context);
    std::unique_ptr<WebServer> m_server;
    unsigned short m_port = 0;
    std::thread m_thread;
};

inline tcp::socket connectTo(asio::io_context& context, unsigned short port) {
    tcp::socket socket(context);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    return socket;
}

// One request on its own connection; the response, or an error code where the server closed.
template <typename Stream>
http::response<http::string_body> exchange(Stream& stream, http::verb verb,
                                           const std::string& target, const std::string& host,
                                           const Headers& headers = {}) {
    http::request<http::string_body> request{verb, target, 11};
    // Setting a field replaces one of the same name, so a Host among the caller's headers takes
    // the place of this one.
    request.set(http::field::host, host);
    for (const auto& [name, value] : headers)
        request.set(name, value);
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // The answer to HEAD may announce a Content-Length but carries no body; without the skip the
    // read would wait for bytes that do not come.
    parser.skip(verb == http::verb::head);
    // 64 MiB, in place of the parser's default of 8 MiB for a response, so a larger body does not
    // fail the read.
    parser.body_limit(64 * 1024 * 1024);
    http::read(stream, buffer, parser);
    return parser.release();
}

inline http::response<http::string_body> get(unsigned short port, const std::string& target,
                                             const Headers& headers = {},
                                             http::verb verb = http::verb::get) {
    asio::io_context context;
    beast::tcp_stream stream(connectTo(context, port));
    stream.expires_after(std::chrono::seconds(20));
    return exchange(stream, verb, target, "127.0.0.1:" + std::to_string(port), headers);
}

// Sends raw bytes and reads what comes back until the server closes (or a time-out).
inline std::string rawExchange(unsigned short port, const std::string& bytes) {
    asio::io_context context;
    beast::tcp_stream stream(connectTo(context, port));
    stream.expires_after(std::chrono::seconds(20));
    boost::system::error_code error;
    asio::write(stream, asio::buffer(bytes), error);
    std::string answer;
    char chunk[4096];
    for (;;) {
        const auto count = stream.read_some(asio::buffer(chunk), error);
        // Appended before the error is looked at, so bytes that came along with it are kept. A
        // failed write does not end the exchange either: the first read overwrites its error, and
        // an early answer of the server can still be collected.
        answer.append(chunk, count);
        if (error)
            return answer;
    }
}

// A WebSocket client as a browser page opens one: with the page's Origin.
class Viewer {
public:
    Viewer(unsigned short port, const std::string& target, std::string origin = "")
        : m_socket(m_context) {
        const std::string host = "127.0.0.1:" + std::to_string(port);
        if (origin.empty())
            origin = "http://" + host;
        beast::get_lowest_layer(m_socket).connect({asio::ip::make_address("127.0.0.1"), port});
        // Has to be set before the handshake, which calls it to add the header. The origin is
        // captured by value because the stream keeps the decorator.
        m_socket.set_option(
            websocket::stream_base::decorator([origin](websocket::request_type& request) {
                request.set(http::field::origin, origin);
            }));
        m_socket.handshake(m_response, host, target);
    }
    std::string read() {
        beast::flat_buffer buffer;
        m_socket.read(buffer);
        return beast::buffers_to_string(buffer.data());
    }
    void write(const std::string& message) {
        m_socket.text(true);
        m_socket.write(asio::buffer(message));
    }
    websocket::response_type& response() { return m_response; }
    websocket::stream<tcp::socket>& socket() { return m_socket; }

private:
    asio::io_context m_context;
    websocket::stream<tcp::socket> m_socket;
    websocket::response_type m_response;
};

// The status the server answers a WebSocket handshake with: 101 when it upgrades.
inline unsigned handshakeStatus(unsigned short port, const std::string& target,
                                const std::string& origin) {
    asio::io_context context;
    beast::tcp_stream stream(connectTo(context, port));
    stream.expires_after(std::chrono::seconds(20));
    // The upgrade request is written by hand, so that a refusal comes back as a plain status and
    // not as a failed handshake.
    http::request<http::empty_body> request{http::verb::get, target, 11};
    request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
    request.set(http::field::origin, origin);
    request.set(http::field::connection, "Upgrade");
    request.set(http::field::upgrade, "websocket");
    request.set(http::field::sec_websocket_version, "13");
    request.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response_parser<http::empty_body> parser;
    parser.skip(true); // a 101 has no body, and a refusal's is not read
    http::read_header(stream, buffer, parser);
    return parser.get().result_int();
}

// Waits until the condition holds, at most the bound; true when it did.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    // The condition is checked before the clock, so it runs at least once, even with a bound of
    // zero, and once more after the last sleep. A steady clock keeps a change of the system time
    // from moving the deadline.
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace rotavist::web::testing
