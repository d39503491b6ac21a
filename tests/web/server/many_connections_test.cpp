// Thousands of connections that send nothing: the server stays bounded and a client that asks
// something, and a viewer that is open, are still served.
#include "recording_site.h"
#include "server_run.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace rotavist::web::testing {
namespace {

using rotavist::testing::TemporaryDirectory;

constexpr std::size_t kIdle = 5000;

TEST(ManyConnections, IdleOnesNeverStarveAClientOrAViewer) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The test's clients and the server's ends, in one process.
    const rlim_t needed = 2 * kIdle + 200;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed)
        GTEST_SKIP() << "the open-file limit (" << limit.rlim_max << ") is below " << needed;
    limit.rlim_cur = needed;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);

    TemporaryDirectory assets;
    RecordingSite site;
    site.answer("/api/lines", Reply{200, "application/json", "{}", {}});
    ServerOptions options;
    options.assets = assets.path();
    ServerRun server(site, options);
    Viewer viewer(server.port(), "/ws/known");
    viewer.read();

    asio::io_context context;
    std::vector<tcp::socket> idle;
    idle.reserve(kIdle);
    for (std::size_t i = 0; i < kIdle; ++i)
        idle.push_back(connectTo(context, server.port()));
    ASSERT_TRUE(eventually([&] { return server.connections() == options.maxConnections; }));

    EXPECT_EQ(get(server.port(), "/api/lines").result_int(), 200);
    server.onLoop([&] { site.push(R"({"type":"patch"})"); });
    EXPECT_EQ(viewer.read(), R"({"type":"patch"})");
    EXPECT_LE(server.connections(), options.maxConnections);
}

} // namespace
} // namespace rotavist::web::testing
