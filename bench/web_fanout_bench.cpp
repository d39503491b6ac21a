// The web server's part of a change reaching its viewers: one message sent to every open
// WebSocket feed of one process, on loopback, until the last viewer has it; and what the server
// thread spends on it and while nothing changes. The site here only broadcasts, so the figures
// are the transport's alone.
#include "latency_samples.h"

#include "rotavist/web/server/web_server.h"

#include <benchmark/benchmark.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

namespace rotavist::bench {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Keeps the open feeds in a set with no lock, so opening, broadcasting and closing belong on one
// thread; Server posts each broadcast to its context's thread for that reason.
class BroadcastSite : public web::Site {
public:
    void get(std::string_view, web::ReplyHandler done) override {
        done(web::Reply{404, "text/plain", "", {}});
    }
    std::unique_ptr<web::Feed> open(std::string_view, Send send) override {
        auto feed = std::make_unique<Viewer>(*this, std::move(send));
        return feed;
    }
    void broadcast(const std::string& message) {
        // One string is made per change and each feed gets a pointer to it, so this loop copies no
        // text per viewer.
        const auto shared = std::make_shared<const std::string>(message);
        for (auto* feed : m_feeds)
            feed->send(shared);
    }

private:
    // Enters itself in the site's set when made and leaves it when destroyed, so the set's bare
    // pointers stay valid. The site must outlive its viewers.
    struct Viewer : web::Feed {
        Viewer(BroadcastSite& site, Send send) : site(site), send(std::move(send)) {
            site.m_feeds.insert(this);
        }
        ~Viewer() override { site.m_feeds.erase(this); }
        void receive(std::string_view) override {}
        BroadcastSite& site;
        Send send;
    };
    std::set<Viewer*> m_feeds;
};

// The server on a thread of its own, as `serve` runs it.
class Server {
public:
    explicit Server(std::size_t maxConnections) {
        web::ServerOptions options;
        options.address = "127.0.0.1";
        // Port 0 lets the system pick a free port; clients learn it from port().
        options.port = 0;
        options.assets = std::filesystem::temp_directory_path();
        options.maxConnections = maxConnections;
        m_server = std::make_unique<web::WebServer>(m_context, m_site, options);
        m_thread = std::thread([this] { m_context.run(); });
        // This clock counts the CPU time of the server's thread alone and can be read from another
        // thread, but only until that thread is joined.
        pthread_getcpuclockid(m_thread.native_handle(), &m_clock);
    }
    ~Server() {
        // Stopping runs on the context's own thread, like the other server work. Without releasing
        // the work guard there, run() would not return and the join would wait forever.
        asio::post(m_context, [this] {
            m_server->stop();
            m_work.reset();
        });
        m_thread.join();
    }
    unsigned short port() const { return m_server->port(); }
    void broadcast(const std::string& message) {
        // The message is captured by copy because the caller goes on before the handler runs.
        asio::post(m_context, [this, message] { m_site.broadcast(message); });
    }
    double cpuSeconds() const {
        timespec used{};
        clock_gettime(m_clock, &used);
        return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
    }

private:
    asio::io_context m_context;
    asio::executor_work_guard<asio::io_context::executor_type> m_work =
        asio::make_work_guard(m_context);
    BroadcastSite m_site;
    // Declared after the context and the site, so it is destroyed before them.
    std::unique_ptr<web::WebServer> m_server;
    std::thread m_thread;
    clockid_t m_clock{};
};

// Many viewers on one client thread; counts the messages that arrive.
class Viewers {
public:
    // Connects and shakes hands with blocking calls, so the server must already be running on its
    // own thread. The reads start once all sockets and buffers exist, before the client thread
    // does.
    Viewers(unsigned short port, std::size_t count) {
        const std::string host = "127.0.0.1:" + std::to_string(port);
        for (std::size_t i = 0; i < count; ++i) {
            auto socket = std::make_unique<websocket::stream<tcp::socket>>(m_context);
            socket->next_layer().connect({asio::ip::make_address("127.0.0.1"), port});
            socket->set_option(
                websocket::stream_base::decorator([host](websocket::request_type& request) {
                    request.set(beast::http::field::origin, "http://" + host);
                }));
            socket->handshake(host, "/ws/bench");
            m_sockets.push_back(std::move(socket));
            m_buffers.emplace_back();
        }
        for (std::size_t i = 0; i < count; ++i)
            read(i);
        m_thread = std::thread([this] { m_context.run(); });
    }
    ~Viewers() {
        // Pending reads still keep run() going after the guard is released. Closing the sockets
        // ends those reads with an error, none is started again, and the thread can be joined.
        m_work.reset();
        asio::post(m_context, [this] {
            for (auto& socket : m_sockets)
                beast::get_lowest_layer(*socket).close();
        });
        m_thread.join();
    }
    // Waits until every viewer has had `messages` messages in all.
    void awaitTotal(std::size_t messages) {
        // m_total sums over all viewers and is never reset, so the caller passes a running total:
        // with 1000 viewers the third change waits for 3000. There is no timeout.
        std::unique_lock lock(m_mutex);
        m_arrived.wait(lock, [&] { return m_total >= messages; });
    }
    std::size_t count() const { return m_sockets.size(); }

private:
    // Keeps one read pending per viewer: each message starts the next read, and an error ends the
    // chain.
    void read(std::size_t i) {
        m_sockets[i]->async_read(m_buffers[i], [this, i](beast::error_code error, std::size_t) {
            if (error)
                return;
            // A read appends to its buffer, so without this old messages would pile up in it.
            m_buffers[i].clear();
            {
                const std::lock_guard lock(m_mutex);
                ++m_total;
            }
            m_arrived.notify_one();
            read(i);
        });
    }

    asio::io_context m_context;
    asio::executor_work_guard<asio::io_context::executor_type> m_work =
        asio::make_work_guard(m_context);
    std::vector<std::unique_ptr<websocket::stream<tcp::socket>>> m_sockets;
    std::deque<beast::flat_buffer> m_buffers;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::size_t m_total = 0;
    std::thread m_thread;
};

void raiseOpenFileLimit(std::size_t needed) {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // Only the soft limit is raised, and only when the hard limit allows it; otherwise both stay
    // as they are.
    if (limit.rlim_cur < needed && (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= needed)) {
        limit.rlim_cur = needed;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

double residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The figure is in kB and stod stops at the unit: 51200 kB gives 50. Without such a line the
    // result is 0.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// A patch of the size a scene's change makes (a caption and a bar width or two).
const std::string kPatch =
    R"({"type":"patch","objects":{"Zeit_3":{"caption":"01:02:03"},"DrehBalken_3":{"width":1234}},"status":""})";

void BM_ChangeReachesEveryViewer(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    // Both ends of each connection are in this process, hence two descriptors per viewer: 1000
    // viewers ask for 2256.
    raiseOpenFileLimit(2 * count + 256);
    Server server(count + 16);
    // Declared after the server, so the viewers close while it still runs.
    Viewers viewers(server.port(), count);
    std::size_t expected = 0;
    std::vector<double> samples;
    // Taken after the handshakes, so connecting is not counted.
    const double cpuBefore = server.cpuSeconds();
    for (auto _ : state) {
        const double sent = wallSeconds();
        server.broadcast(kPatch);
        expected += count;
        // The next change waits for the last viewer, so samples never overlap.
        viewers.awaitTotal(expected);
        samples.push_back(wallSeconds() - sent);
    }
    const double cpu = server.cpuSeconds() - cpuBefore;
    state.counters["server_cpu_us_per_change"] =
        cpu / static_cast<double>(state.iterations()) * 1e6;
    state.counters["process_rss_MiB"] = residentMiB(); // server and clients together
    std::vector<double> sorted = samples;
    reportPercentiles(state, samples);
    std::sort(sorted.begin(), sorted.end());
    // With 300 samples the index is 0.99 * 299 = 296.01, cut to 296: the 297th smallest.
    state.counters["p99_us"] =
        sorted[static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size() - 1))] * 1e6;
}
BENCHMARK(BM_ChangeReachesEveryViewer)
    ->Arg(1)
    ->Arg(1000)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// What the server thread spends with 100 viewers open and nothing changing.
void BM_IdleServerWithViewers(benchmark::State& state) {
    Server server(256);
    Viewers viewers(server.port(), 100);
    for (auto _ : state) {
        const double before = server.cpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        // Twelve 5 s windows make a minute, so the factor must follow the sleep: 0.002 s used
        // gives 24 ms.
        state.counters["server_cpu_ms_per_minute"] = (server.cpuSeconds() - before) * 12 * 1e3;
    }
}
BENCHMARK(BM_IdleServerWithViewers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace rotavist::bench
