// A load client of WebSocket viewers in this process (Boost.Beast, as a browser's socket would
// speak to the server): opens the viewers of one page, spread over a few threads each with an
// Asio loop of its own, so that reading a thousand messages is not serialised behind one core,
// and keeps every message's arrival time. The caller waits until a condition holds or a time
// limit passes; arrival times are taken on the reading threads, not when the caller looks.
#pragma once

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace rotavist::bench {

class ViewerLoad {
public:
    using Clock = std::chrono::steady_clock;

    // The viewers read on their loop's thread; what the caller reads of one is safe once its
    // count (messages, or matched()) says it is there.
    struct Viewer {
        explicit Viewer(boost::asio::io_context& context) : socket(context) {}
        boost::beast::websocket::stream<boost::beast::tcp_stream> socket;
        boost::beast::flat_buffer buffer;
        std::string first; // the first message
        std::atomic<long> messages = 0;
        // When the first message holding the expected text came, since expect().
        std::optional<Clock::time_point> matchedAt;
        bool failed = false;
    };

    // Opens count viewers of target (e.g. "/ws/machine?line=1&machine=1") with the page's
    // origin, over threads loops; each reads until it is closed.
    ViewerLoad(unsigned short port, const std::string& origin, const std::string& target, int count,
               int threads = kThreads)
        : m_origin(origin), m_target(target), m_host("127.0.0.1:" + std::to_string(port)) {
        const boost::asio::ip::tcp::endpoint server(boost::asio::ip::make_address("127.0.0.1"),
                                                    port);
        for (int i = 0; i < threads; ++i)
            m_loops.push_back(std::make_unique<Loop>());
        for (int i = 0; i < count; ++i) {
            Loop& loop = *m_loops[static_cast<std::size_t>(i % threads)];
            loop.viewers.push_back(std::make_unique<Viewer>(loop.context));
            m_viewers.push_back(loop.viewers.back().get());
            open(loop, *loop.viewers.back(), server);
        }
        for (auto& loop : m_loops)
            loop->thread = std::thread([&context = loop->context] {
                // Polled, never asleep: a reader woken by each message would make every one of
                // the server's writes pay for waking a thread, which no remote viewer costs it.
                while (!context.stopped())
                    context.poll();
            });
    }
    ~ViewerLoad() {
        for (auto& loop : m_loops)
            boost::asio::post(loop->context, [&loop = *loop] {
                for (auto& viewer : loop.viewers) {
                    boost::beast::error_code ignored;
                    boost::beast::get_lowest_layer(viewer->socket).socket().close(ignored);
                }
                loop.context.stop();
            });
        for (auto& loop : m_loops)
            loop->thread.join();
    }
    ViewerLoad(const ViewerLoad&) = delete;
    ViewerLoad& operator=(const ViewerLoad&) = delete;

    // Waits until done() or the limit; false when the limit came first.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return true;
    }
    // Lets the viewers read for a while, whatever arrives.
    void runFor(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

    // From now on, notes each viewer's first message that holds text.
    void expect(std::string text) {
        for (auto& loop : m_loops) {
            const std::lock_guard lock(loop->mutex);
            loop->expected = text;
            for (auto& viewer : loop->viewers)
                viewer->matchedAt.reset();
        }
        m_matched = 0;
    }
    long matched() const { return m_matched; }

    const std::vector<Viewer*>& viewers() const { return m_viewers; }
    long opened() const { return m_opened; }
    long failures() const { return m_failures; }
    std::string firstFailure() const {
        const std::lock_guard lock(m_failureMutex);
        return m_firstFailure;
    }
    long messages() const { return m_messages; }

    static constexpr int kThreads = 4;

private:
    struct Loop {
        boost::asio::io_context context{1};
        boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work =
            boost::asio::make_work_guard(context);
        std::thread thread;
        std::vector<std::unique_ptr<Viewer>> viewers;
        // The expected text and the viewers' match times, set by the caller between changes.
        std::mutex mutex;
        std::string expected;
    };

    void open(Loop& loop, Viewer& viewer, const boost::asio::ip::tcp::endpoint& server) {
        boost::beast::get_lowest_layer(viewer.socket)
            .async_connect(server, [this, &loop, &viewer](boost::beast::error_code error) {
                if (error)
                    return fail(viewer, "connect: " + error.message());
                viewer.socket.set_option(boost::beast::websocket::stream_base::decorator(
                    [this](boost::beast::websocket::request_type& request) {
                        request.set(boost::beast::http::field::origin, m_origin);
                    }));
                viewer.socket.async_handshake(
                    m_host, m_target, [this, &loop, &viewer](boost::beast::error_code error) {
                        if (error)
                            return fail(viewer, "handshake: " + error.message());
                        ++m_opened;
                        read(loop, viewer);
                    });
            });
    }
    void read(Loop& loop, Viewer& viewer) {
        viewer.socket.async_read(
            viewer.buffer, [this, &loop, &viewer](boost::beast::error_code error, std::size_t) {
                if (error)
                    return fail(viewer, "read: " + error.message());
                const auto now = Clock::now();
                const auto data = viewer.buffer.data();
                const std::string_view text(static_cast<const char*>(data.data()), data.size());
                if (viewer.messages == 0)
                    viewer.first = text;
                {
                    const std::lock_guard lock(loop.mutex);
                    if (!loop.expected.empty() && !viewer.matchedAt &&
                        text.find(loop.expected) != std::string_view::npos) {
                        viewer.matchedAt = now;
                        ++m_matched;
                    }
                }
                viewer.buffer.consume(viewer.buffer.size());
                ++viewer.messages;
                ++m_messages;
                read(loop, viewer);
            });
    }
    void fail(Viewer& viewer, const std::string& why) {
        if (viewer.failed)
            return;
        viewer.failed = true;
        const std::lock_guard lock(m_failureMutex);
        if (m_failures++ == 0)
            m_firstFailure = why;
    }

    std::string m_origin;
    std::string m_target;
    std::string m_host;
    std::atomic<long> m_matched = 0;
    std::atomic<long> m_opened = 0;
    std::atomic<long> m_failures = 0;
    std::atomic<long> m_messages = 0;
    mutable std::mutex m_failureMutex;
    std::string m_firstFailure;
    std::vector<Viewer*> m_viewers;
    std::vector<std::unique_ptr<Loop>> m_loops;
};

} // namespace rotavist::bench
