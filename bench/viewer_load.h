// A load client of WebSocket viewers, all on one Asio loop in this process (Boost.Beast, as
// a browser's socket would speak to the server): opens the viewers of one page, keeps every
// message's arrival time, and runs the loop until a condition holds or a time limit passes.
#pragma once

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rotavist::bench {

class ViewerLoad {
public:
    using Clock = std::chrono::steady_clock;

    struct Viewer {
        explicit Viewer(boost::asio::io_context& context) : socket(context) {}
        boost::beast::websocket::stream<boost::beast::tcp_stream> socket;
        boost::beast::flat_buffer buffer;
        bool open = false;
        bool failed = false;
        std::string last; // the last message
        long messages = 0;
        // When the first message holding the expected text came, since expect().
        std::optional<Clock::time_point> matchedAt;
    };

    // Opens count viewers of target (e.g. "/ws/machine?line=1&machine=1") with the page's
    // origin; each reads until it is closed.
    ViewerLoad(unsigned short port, const std::string& origin, const std::string& target, int count)
        : m_origin(origin), m_target(target) {
        const boost::asio::ip::tcp::endpoint server(boost::asio::ip::make_address("127.0.0.1"),
                                                    port);
        m_host = "127.0.0.1:" + std::to_string(port);
        for (int i = 0; i < count; ++i) {
            m_viewers.push_back(std::make_unique<Viewer>(m_context));
            open(*m_viewers.back(), server);
        }
    }
    ~ViewerLoad() {
        for (auto& viewer : m_viewers) {
            boost::beast::error_code ignored;
            boost::beast::get_lowest_layer(viewer->socket).socket().close(ignored);
        }
        m_context.restart();
        m_context.poll();
    }
    ViewerLoad(const ViewerLoad&) = delete;
    ViewerLoad& operator=(const ViewerLoad&) = delete;

    // Runs the loop until done() or the limit; false when the limit came first.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() >= deadline)
                return false;
            m_context.restart();
            m_context.run_one_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // Runs the loop for a while, whatever arrives.
    void runFor(std::chrono::milliseconds time) {
        runUntil([] { return false; }, time);
    }

    // From now on, notes each viewer's first message that holds text.
    void expect(std::string text) {
        m_expected = std::move(text);
        m_matched = 0;
        for (auto& viewer : m_viewers)
            viewer->matchedAt.reset();
    }
    long matched() const { return m_matched; }

    const std::vector<std::unique_ptr<Viewer>>& viewers() const { return m_viewers; }
    long opened() const { return m_opened; }
    long failures() const { return m_failures; }
    std::string firstFailure() const { return m_firstFailure; }
    long messages() const { return m_messages; }

private:
    void open(Viewer& viewer, const boost::asio::ip::tcp::endpoint& server) {
        boost::beast::get_lowest_layer(viewer.socket)
            .async_connect(server, [this, &viewer](boost::beast::error_code error) {
                if (error)
                    return fail(viewer, "connect: " + error.message());
                viewer.socket.set_option(boost::beast::websocket::stream_base::decorator(
                    [this](boost::beast::websocket::request_type& request) {
                        request.set(boost::beast::http::field::origin, m_origin);
                    }));
                viewer.socket.async_handshake(
                    m_host, m_target, [this, &viewer](boost::beast::error_code error) {
                        if (error)
                            return fail(viewer, "handshake: " + error.message());
                        viewer.open = true;
                        ++m_opened;
                        read(viewer);
                    });
            });
    }
    void read(Viewer& viewer) {
        viewer.socket.async_read(
            viewer.buffer, [this, &viewer](boost::beast::error_code error, std::size_t) {
                if (error)
                    return fail(viewer, "read: " + error.message());
                const auto now = Clock::now();
                viewer.last = boost::beast::buffers_to_string(viewer.buffer.data());
                if (!m_expected.empty() && !viewer.matchedAt &&
                    viewer.last.find(m_expected) != std::string::npos) {
                    viewer.matchedAt = now;
                    ++m_matched;
                }
                viewer.buffer.consume(viewer.buffer.size());
                ++viewer.messages;
                ++m_messages;
                read(viewer);
            });
    }
    void fail(Viewer& viewer, const std::string& why) {
        if (viewer.failed)
            return;
        viewer.failed = true;
        if (m_failures++ == 0)
            m_firstFailure = why;
    }

    boost::asio::io_context m_context{1};
    std::string m_origin;
    std::string m_target;
    std::string m_host;
    std::string m_expected;
    long m_matched = 0;
    std::vector<std::unique_ptr<Viewer>> m_viewers;
    long m_opened = 0;
    long m_failures = 0;
    long m_messages = 0;
    std::string m_firstFailure;
};

} // namespace rotavist::bench
