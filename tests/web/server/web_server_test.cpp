// The server as a browser and a hostile client meet it: routes, assets, the site's answers and
// feeds, and what it refuses. A real server on a loopback port, Beast clients.
#include "recording_site.h"
#include "server_run.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace rotavist::web::testing {
namespace {

namespace fs = std::filesystem;
using rotavist::testing::TemporaryDirectory;
using rotavist::testing::writeFile;

// Shared ground for the server tests: an assets folder with pages and a script, a second folder
// outside it, and a site that records what it is asked. GoogleTest builds a new fixture for each
// test, so the recorded lists start empty. Each test starts its own server as a local, which is
// gone before these members are.
class WebServerTest : public ::testing::Test {
protected:
    WebServerTest() {
        fs::create_directories(m_assets.path() / "pages");
        fs::create_directories(m_assets.path() / "js");
        writeFile(m_assets.path() / "pages" / "overview.html", "<p>overview</p>");
        writeFile(m_assets.path() / "pages" / "machine.html", "<p>machine</p>");
        writeFile(m_assets.path() / "pages" / "trend.html", "<p>trend</p>");
        writeFile(m_assets.path() / "js" / "machine.mjs", "export const x = 1;");
        writeFile(m_outside.path() / "secret.txt", "secret");
        // One link leads out of the assets folder and the next one stays inside it, so the tests
        // can tell a refusal of links that leave from a refusal of links as such.
        fs::create_symlink(m_outside.path() / "secret.txt", m_assets.path() / "js" / "out.mjs");
        fs::create_symlink(m_assets.path() / "js" / "machine.mjs",
                           m_assets.path() / "js" / "in.mjs");
        // The extra header shows whether a site's own headers reach the client along with its body
        // and type.
        m_site.answer("/api/lines", Reply{200,
                                          "application/json; charset=utf-8",
                                          R"({"lines":[]})",
                                          {{"X-Rotavist", "lines"}}});
    }

    // Returns a copy with the assets folder set and the rest at its defaults. A test that needs
    // another timeout or bound changes its copy before it starts the server.
    ServerOptions options() const {
        ServerOptions options;
        options.assets = m_assets.path();
        return options;
    }

    TemporaryDirectory m_assets;
    TemporaryDirectory m_outside;
    RecordingSite m_site;
};

TEST_F(WebServerTest, PagesAndAssetsComeFromTheAssetsFolderAndEverythingElseFromTheSite) {
    ServerRun server(m_site, options());
    struct Case {
        std::string target;
        unsigned status;
        std::string body;
        std::string type;
    };
    // "/machine/x" has no number, so it matches no page and falls through to the site, whose 404
    // and plain text come back unchanged.
    const std::vector<Case> cases{
        {"/", 200, "<p>overview</p>", "text/html; charset=utf-8"},
        {"/machine/2", 200, "<p>machine</p>", "text/html; charset=utf-8"},
        {"/line/3/machine/2?lang=de", 200, "<p>machine</p>", "text/html; charset=utf-8"},
        {"/machine/2/trend", 200, "<p>trend</p>", "text/html; charset=utf-8"},
        {"/line/1/machine/4/trend", 200, "<p>trend</p>", "text/html; charset=utf-8"},
        {"/assets/js/machine.mjs", 200, "export const x = 1;", "text/javascript; charset=utf-8"},
        {"/assets/js/in.mjs", 200, "export const x = 1;", "text/javascript; charset=utf-8"},
        {"/api/lines", 200, R"({"lines":[]})", "application/json; charset=utf-8"},
        {"/api/unknown", 404, "unknown", "text/plain"},
        {"/machine/x", 404, "unknown", "text/plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto response = get(server.port(), c.target);
        EXPECT_EQ(response.result_int(), c.status);
        EXPECT_EQ(response.body(), c.body);
        EXPECT_EQ(response[http::field::content_type], c.type);
    }
    // This second request is why "/api/lines" also ends the list of what the site saw.
    EXPECT_EQ(get(server.port(), "/api/lines")["X-Rotavist"], "lines");
    // The site saw only what is not a page or an asset, with its query.
    EXPECT_EQ(m_site.gets(),
              (std::vector<std::string>{"/api/lines", "/api/unknown", "/machine/x", "/api/lines"}));
}

TEST_F(WebServerTest, AssetPathsCannotLeaveTheirFolder) {
    ServerRun server(m_site, options());
    // The spellings differ on purpose: plain dots, dots and slashes as percent escapes in either
    // case, a doubled slash, a link that leaves, a folder, a zero byte, backslashes, a malformed
    // escape and an empty name.
    for (const std::string target :
         {"/assets/../../etc/passwd", "/assets/%2e%2e/%2e%2e/etc/passwd", "/assets/%2E%2E%2Fsecret",
          "/assets//etc/passwd", "/assets/js/out.mjs", "/assets/js", "/assets/js/%00.mjs",
          "/assets/js/..%5C..%5Cx", "/assets/%zz", "/assets/"}) {
        SCOPED_TRACE(target);
        const auto response = get(server.port(), target);
        // Either refusal will do; the test does not fix which path gets which status.
        EXPECT_TRUE(response.result_int() == 404 || response.result_int() == 400)
            << response.result_int();
        // "secret" is the content of the linked file, and "root:" is how a Unix passwd file
        // usually begins. The first check also fails if an answer repeats the target that ends in
        // "secret".
        EXPECT_EQ(response.body().find("secret"), std::string::npos);
        EXPECT_EQ(response.body().find("root:"), std::string::npos);
    }
    // Unlike an unknown page, a refused asset path is not passed on to the site.
    EXPECT_TRUE(m_site.gets().empty());
}

TEST_F(WebServerTest, EveryResponseCarriesTheSecurityHeaders) {
    ServerRun server(m_site, options());
    // One target for each source of an answer: a page, an asset, the site's reply and the site's
    // 404.
    for (const std::string target : {"/", "/assets/js/machine.mjs", "/api/lines", "/nothing"}) {
        SCOPED_TRACE(target);
        const auto response = get(server.port(), target);
        const std::string policy(response["Content-Security-Policy"]);
        EXPECT_NE(policy.find("default-src 'self'"), std::string::npos);
        EXPECT_NE(policy.find("script-src 'self'"), std::string::npos);
        EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos);
        EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos);
        EXPECT_NE(policy.find("connect-src 'self' ws://" + server.host()), std::string::npos);
        EXPECT_EQ(response["X-Content-Type-Options"], "nosniff");
        EXPECT_EQ(response["Referrer-Policy"], "no-referrer");
        // Beast gives an empty string for a field that is not there, so this expects the header to
        // be missing.
        EXPECT_EQ(response["Strict-Transport-Security"], "") << "plain HTTP";
    }
}

TEST_F(WebServerTest, AnAssetIsRevalidatedByItsETagAndHeadSendsNoBody) {
    ServerRun server(m_site, options());
    const auto first = get(server.port(), "/assets/js/machine.mjs");
    const std::string etag(first[http::field::etag]);
    ASSERT_FALSE(etag.empty());
    const auto again = get(server.port(), "/assets/js/machine.mjs", {{"If-None-Match", etag}});
    EXPECT_EQ(again.result_int(), 304);
    EXPECT_TRUE(again.body().empty());

    const auto head = get(server.port(), "/assets/js/machine.mjs", {}, http::verb::head);
    EXPECT_EQ(head.result_int(), 200);
    // The length a GET would send: "export const x = 1;" has 19 characters, though no body follows
    // here.
    EXPECT_EQ(head[http::field::content_length], "19");
    EXPECT_TRUE(head.body().empty());
}

TEST_F(WebServerTest, OnlyGetAndHeadWithoutABodyAreServed) {
    ServerRun server(m_site, options());
    for (const auto verb : {http::verb::post, http::verb::put, http::verb::delete_}) {
        const auto response = get(server.port(), "/api/lines", {}, verb);
        EXPECT_EQ(response.result_int(), 405);
        EXPECT_EQ(response[http::field::allow], "GET, HEAD");
    }
    // A GET with a body is refused, and the connection closed before the body is read.
    const std::string answer = rawExchange(
        server.port(), "GET /api/lines HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello"
                       "GET /api/lines HTTP/1.1\r\nHost: x\r\n\r\n");
    // rfind from position 0 can match only at the start, so this checks how the answer begins.
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
    // The bytes after "hello" are a complete request of their own. Had the server read on, they
    // would have brought a 200.
    EXPECT_EQ(answer.find("HTTP/1.1 200"), std::string::npos) << "nothing after the refusal";
    // A chunked body announces no length, so it has to be noticed by its Transfer-Encoding.
    const std::string chunked =
        rawExchange(server.port(), "GET /api/lines HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: "
                                   "chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n");
    EXPECT_EQ(chunked.rfind("HTTP/1.1 413", 0), 0u) << chunked;
    // The method counts before the body: a POST with a body gets 405, not 413.
    const std::string post = rawExchange(
        server.port(), "POST /api/lines HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello");
    EXPECT_EQ(post.rfind("HTTP/1.1 405", 0), 0u) << post;
    EXPECT_EQ(m_site.gets(), std::vector<std::string>{}) << "the site was never asked";
}

TEST_F(WebServerTest, HugeHeadersAreRefusedAndOthersStillServed) {
    ServerRun server(m_site, options());
    const std::string answer = rawExchange(
        server.port(),
        "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(100 * 1024, 'a') + "\r\n\r\n");
    // A server that closes while the client is still sending may lose its reply on the way, so an
    // empty answer passes too.
    EXPECT_TRUE(answer.empty() || answer.rfind("HTTP/1.1 431", 0) == 0) << answer.substr(0, 80);
    const std::string garbage = rawExchange(server.port(), "NOT HTTP AT ALL\r\n\r\n");
    EXPECT_EQ(garbage.rfind("HTTP/1.1 400", 0), 0u) << garbage;
    EXPECT_EQ(get(server.port(), "/").result_int(), 200);
}

TEST_F(WebServerTest, ASlowRequestTimesOut) {
    auto given = options();
    given.headerTimeout = std::chrono::milliseconds(200);
    ServerRun server(m_site, given);
    const auto started = std::chrono::steady_clock::now();
    // Half a request line, then nothing: the server closes.
    const std::string answer = rawExchange(server.port(), "GET / HT");
    // The connection ends without any status line.
    EXPECT_TRUE(answer.empty()) << answer;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(eventually([&] { return server.connections() == 0; }));
}

TEST_F(WebServerTest, AViewerGetsTheFeedAndItsMessagesReachTheSite) {
    ServerRun server(m_site, options());
    Viewer viewer(server.port(), "/ws/known?line=1");
    EXPECT_EQ(viewer.read(), R"({"type":"scene","n":0})");
    viewer.write(R"({"type":"view","shift":2})");
    // The server runs beside the test's thread, so the message arrives some time after write
    // returns. The assert also guards the index below.
    ASSERT_TRUE(eventually([&] { return m_site.received().size() == 1; }));
    EXPECT_EQ(m_site.received()[0], R"({"type":"view","shift":2})");
    server.onLoop([&] { m_site.push(R"({"type":"patch"})"); });
    EXPECT_EQ(viewer.read(), R"({"type":"patch"})");
    // The site is given the whole target, query included.
    EXPECT_EQ(m_site.opens(), std::vector<std::string>{"/ws/known?line=1"});
}

TEST_F(WebServerTest, WebSocketsAreRefusedFromOtherOriginsAndForUnknownFeeds) {
    ServerRun server(m_site, options());
    const std::string own = "http://" + server.host();
    EXPECT_EQ(handshakeStatus(server.port(), "/ws/known", own), 101u);
    EXPECT_EQ(handshakeStatus(server.port(), "/ws/known", "http://evil.example"), 403u);
    EXPECT_EQ(handshakeStatus(server.port(), "/ws/known", "https://" + server.host()), 101u)
        << "behind a proxy that ends TLS";
    // The right address with another port is still another origin.
    EXPECT_EQ(handshakeStatus(server.port(), "/ws/known", "http://127.0.0.1:1"), 403u);
    // The server's own origin with a suffix: comparing only the beginning would accept it.
    EXPECT_EQ(handshakeStatus(server.port(), "/ws/known", own + ".evil.example"), 403u);
    EXPECT_EQ(handshakeStatus(server.port(), "/ws/known", ""), 403u);
    EXPECT_EQ(handshakeStatus(server.port(), "/ws/unknown", own), 404u);
    EXPECT_EQ(get(server.port(), "/ws/known").result_int(), 426u) << "not an upgrade";
    // The handshakes that got 101 each opened a feed, which must end once its client is gone.
    EXPECT_TRUE(eventually([&] { return m_site.openFeeds() == 0; }));
}

TEST_F(WebServerTest, AViewerSendingTooMuchIsClosed) {
    ServerRun server(m_site, options());
    Viewer viewer(server.port(), "/ws/known");
    // Takes the first scene off the socket, so the read below can meet only what follows the
    // oversized message.
    viewer.read();
    viewer.write(std::string(5 * 1024, 'x'));
    beast::flat_buffer buffer;
    boost::system::error_code error;
    viewer.socket().read(buffer, error);
    EXPECT_TRUE(error) << "closed";
    // Nothing of the 5120 bytes is handed to the site.
    EXPECT_TRUE(m_site.received().empty());
    EXPECT_TRUE(eventually([&] { return m_site.openFeeds() == 0; }));
}

TEST_F(WebServerTest, AViewerThatReadsNothingIsDroppedWhileAnotherKeepsItsUpdates) {
    auto given = options();
    // Each patch is 65562 bytes, so at most 15 fit in this 1048576; a sixteenth would make
    // 1048992.
    given.maxQueuedBytes = 1024 * 1024;
    ServerRun server(m_site, given);
    Viewer stalled(server.port(), "/ws/known?who=stalled");
    Viewer reading(server.port(), "/ws/known?who=reading");
    // Takes the first scene, so that each later read meets the patch just pushed. The stalled
    // viewer never reads at all.
    reading.read();
    ASSERT_TRUE(eventually([&] { return m_site.openFeeds() == 2; }));
    const std::string patch = R"({"type":"patch","fill":")" + std::string(64 * 1024, 'p') + "\"}";
    // The stalled viewer's socket buffers fill, then its queue: it is dropped; the other reads
    // every message.
    int sent = 0;
    // Ends as soon as a feed closes. The limit of 2000 keeps a server that drops nobody from
    // looping forever; the count after the loop then fails.
    for (; sent < 2000 && m_site.openFeeds() == 2; ++sent) {
        server.onLoop([&] { m_site.push(patch); });
        // Reading once per push keeps this viewer's queue short, so the stalled one alone falls
        // behind.
        EXPECT_EQ(reading.read(), patch);
    }
    EXPECT_EQ(m_site.openFeeds(), 1u) << "after " << sent << " messages";
    server.onLoop([&] { m_site.push(R"({"type":"patch"})"); });
    EXPECT_EQ(reading.read(), R"({"type":"patch"})");
}

} // namespace
} // namespace rotavist::web::testing
