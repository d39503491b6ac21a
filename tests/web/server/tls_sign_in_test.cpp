// TLS with a certificate openssl makes for the test, and sign-in against a users file of
// mkpasswd's yescrypt hashes: what a browser on the office network meets.
#include "recording_site.h"
#include "server_run.h"

#include "rotavist/web/server/password_hash.h"
#include "rotavist/web/server/server_error.h"
#include "rotavist/web/server/users_file.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/evp.h>
#include <openssl/ssl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace rotavist::web::testing {
namespace {

namespace fs = std::filesystem;
namespace ssl = asio::ssl;
using rotavist::testing::TemporaryDirectory;
using rotavist::testing::writeFile;

// The command's standard output; empty when it failed.
std::string output(const std::string& command) {
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return text;
    char buffer[512];
    while (const auto count = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, count);
    // The status is the shell's, and for a pipeline that of its last command, so a failing
    // mkpasswd yields an empty string. A newline at the end of the output stays in the text.
    return ::pclose(pipe) == 0 ? text : std::string();
}

// The shell's command -v looks the program up without running it, and its exit status is 0 only
// when it was found.
bool have(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string basic(const std::string& name, const std::string& password) {
    const std::string both = name + ":" + password;
    // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
    // terminating NUL: the 7 bytes of anna:pw need 4 * 3 + 1 = 13. The returned length, here 12,
    // leaves the NUL out, and resize cuts it off.
    std::string encoded(4 * ((both.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                       reinterpret_cast<const unsigned char*>(both.data()),
                                       static_cast<int>(both.size()));
    encoded.resize(static_cast<std::size_t>(length));
    return "Basic " + encoded;
}

// Each test gets a folder of its own with a fresh certificate, key and page, and a site that
// answers one target. Both are members, so they outlive the ServerRun a test body makes.
class TlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have("openssl"))
            GTEST_SKIP() << "openssl is not installed: the TLS tests need it for a certificate";
        const auto folder = m_folder.path().string();
        // A self-signed certificate for the loopback address the clients connect to. With -nodes
        // the key has no passphrase to be asked for; the single quotes keep a folder name with
        // spaces in one piece.
        ASSERT_EQ(std::system(("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 "
                               "-nodes -days 2 -subj /CN=127.0.0.1 -addext "
                               "subjectAltName=IP:127.0.0.1 -keyout '" +
                               folder + "/key.pem' -out '" + folder + "/cert.pem' >/dev/null 2>&1")
                                  .c_str()),
                  0);
        fs::create_directories(m_folder.path() / "assets" / "pages");
        writeFile(m_folder.path() / "assets" / "pages" / "overview.html", "<p>overview</p>");
        m_site.answer("/api/lines", Reply{200, "application/json", "{}", {}});
    }

    // Gives a fresh set of options with which a TLS server starts; a test changes its own copy.
    ServerOptions options() const {
        ServerOptions options;
        options.assets = m_folder.path() / "assets";
        options.tlsCertificate = m_folder.path() / "cert.pem";
        options.tlsKey = m_folder.path() / "key.pem";
        return options;
    }

    // A client that trusts the test's certificate, TLS 1.2 at least unless told otherwise.
    std::unique_ptr<ssl::context> client(int maxVersion = 0) const {
        auto context = std::make_unique<ssl::context>(ssl::context::tls_client);
        // Being self-signed, the certificate is its own root of trust, so the client loads the
        // very file the server presents.
        context->load_verify_file((m_folder.path() / "cert.pem").string());
        context->set_verify_mode(ssl::verify_peer);
        if (maxVersion != 0)
            SSL_CTX_set_max_proto_version(context->native_handle(), maxVersion);
        return context;
    }

    http::response<http::string_body> tlsGet(unsigned short port, const std::string& target,
                                             const Headers& headers = {}) const {
        asio::io_context context;
        auto tls = client();
        beast::ssl_stream<beast::tcp_stream> stream(context, *tls);
        // The layers fix the order: TCP connects first, TLS shakes hands over it, and HTTP runs
        // inside.
        beast::get_lowest_layer(stream).connect({asio::ip::make_address("127.0.0.1"), port});
        beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(20));
        stream.handshake(ssl::stream_base::client);
        return exchange(stream, http::verb::get, target, "127.0.0.1:" + std::to_string(port),
                        headers);
    }

    TemporaryDirectory m_folder;
    RecordingSite m_site;
};

TEST_F(TlsTest, ServesOverTlsWithStrictTransportSecurityAndRefusesOldVersionsAndPlainHttp) {
    ServerRun server(m_site, options());
    const auto response = tlsGet(server.port(), "/");
    EXPECT_EQ(response.result_int(), 200);
    EXPECT_EQ(response.body(), "<p>overview</p>");
    EXPECT_NE(response["Strict-Transport-Security"], "");
    EXPECT_NE(std::string(response["Content-Security-Policy"]).find("wss://" + server.host()),
              std::string::npos);

    asio::io_context context;
    // Capped at TLS 1.1, this client has no newer version to offer, so a handshake that worked
    // would have to be an old one.
    auto old = client(TLS1_1_VERSION);
    beast::ssl_stream<beast::tcp_stream> stream(context, *old);
    beast::get_lowest_layer(stream).connect({asio::ip::make_address("127.0.0.1"), server.port()});
    beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(20));
    boost::system::error_code error;
    stream.handshake(ssl::stream_base::client, error);
    EXPECT_TRUE(error) << "TLS 1.1 is refused";

    // Plain HTTP on the TLS port: whatever comes back, if anything, must not hold the page's text.
    const std::string plain = rawExchange(server.port(), "GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(plain.find("overview"), std::string::npos);
}

TEST_F(TlsTest, SignInLetsTheRightPasswordInAndNoOther) {
    if (!have("mkpasswd"))
        GTEST_SKIP() << "mkpasswd (Debian's whois package) is not installed";
    // With '%s' printf adds no newline, so the hash is made from the password's bytes alone.
    const std::string hash = output("printf '%s' 'right horse' | mkpasswd -m yescrypt --stdin");
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // of a yescrypt hash. Empty output fails here as well.
    ASSERT_EQ(hash.rfind("$y$", 0), 0u) << hash;
    // A comment line, then name:hash; the hash brings along the newline that mkpasswd printed.
    writeFile(m_folder.path() / "users", "# who may look\nanna:" + hash);
    auto given = options();
    given.users = m_folder.path() / "users";
    ServerRun server(m_site, given);

    struct Case {
        std::string name;
        Headers headers;
        unsigned status;
    };
    // A wrong password and an unknown user must get the same status, and so must a header that
    // holds no usable credentials. The last row repeats the accepted ones, so a second sign-in is
    // checked too.
    const std::vector<Case> cases{
        {"none", {}, 401},
        {"wrong password", {{"Authorization", basic("anna", "wrong horse")}}, 401},
        {"unknown user", {{"Authorization", basic("bert", "right horse")}}, 401},
        {"malformed", {{"Authorization", "Basic !!!!"}}, 401},
        {"other scheme", {{"Authorization", "Bearer abc"}}, 401},
        {"right", {{"Authorization", basic("anna", "right horse")}}, 200},
        {"right again, remembered", {{"Authorization", basic("anna", "right horse")}}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto response = tlsGet(server.port(), "/api/lines", c.headers);
        EXPECT_EQ(response.result_int(), c.status);
        if (c.status == 401) {
            // A browser asks for a name and password only when the 401 carries this challenge.
            EXPECT_EQ(response[http::field::www_authenticate].substr(0, 6), "Basic ");
            // Both the right and the wrong password contain horse, so this one search shows that
            // neither is echoed.
            EXPECT_EQ(response.body().find("horse"), std::string::npos);
        }
    }
    // Seven requests, two of them accepted: the five refused ones must end before the site's get
    // is called.
    EXPECT_EQ(m_site.gets(), (std::vector<std::string>{"/api/lines", "/api/lines"}))
        << "the site is asked only once signed in";
}

TEST_F(TlsTest, ALineOfOurOwnSignsInAsMkpasswdsDoes) {
    writeFile(m_folder.path() / "users", usersFileLine("bert", "our horse") + "\n");
    auto given = options();
    given.users = m_folder.path() / "users";
    ServerRun server(m_site, given);
    EXPECT_EQ(tlsGet(server.port(), "/api/lines", {{"Authorization", basic("bert", "our horse")}})
                  .result_int(),
              200);
    // One character short of the password, so a match on its beginning must not be enough.
    EXPECT_EQ(tlsGet(server.port(), "/api/lines", {{"Authorization", basic("bert", "our hors")}})
                  .result_int(),
              401);
    // A colon ends the name and a leading # starts a comment, so neither name could be read back
    // from the file.
    EXPECT_THROW(usersFileLine("a:b", "x"), UsersFileError);
    EXPECT_THROW(usersFileLine("#a", "x"), UsersFileError);
}

TEST_F(TlsTest, ASignedInPageOpensItsFeedOverTls) {
    if (!have("mkpasswd"))
        GTEST_SKIP() << "mkpasswd (Debian's whois package) is not installed";
    const std::string hash = output("printf '%s' 'pw' | mkpasswd -m yescrypt --stdin");
    writeFile(m_folder.path() / "users", "anna:" + hash);
    auto given = options();
    given.users = m_folder.path() / "users";
    ServerRun server(m_site, given);

    // The first message of the feed at the origin, or the handshake's error.
    const auto open = [&](const std::string& origin) -> std::string {
        asio::io_context context;
        auto tls = client();
        websocket::stream<beast::ssl_stream<tcp::socket>> socket(context, *tls);
        beast::get_lowest_layer(socket).connect(
            {asio::ip::make_address("127.0.0.1"), server.port()});
        socket.next_layer().handshake(ssl::stream_base::client);
        socket.set_option(websocket::stream_base::decorator([&](websocket::request_type& request) {
            request.set(http::field::origin, origin);
            request.set(http::field::authorization, basic("anna", "pw"));
        }));
        boost::system::error_code error;
        // The host carries the port, as the origins below do. With an error code passed in, a
        // refusal becomes a return value and not an exception.
        socket.handshake(server.host(), "/ws/known", error);
        if (error)
            return "refused";
        beast::flat_buffer buffer;
        socket.read(buffer);
        return beast::buffers_to_string(buffer.data());
    };
    // This is the message RecordingSite::open sends at once, so it shows that the feed opened
    // behind both handshakes.
    EXPECT_EQ(open("https://" + server.host()), R"({"type":"scene","n":0})");
    EXPECT_EQ(open("http://" + server.host()), "refused") << "no plain origin on TLS";
}

TEST_F(TlsTest, WhatCannotBeUsedStopsTheStartWithAClearMessage) {
    // The context is not run here: the errors have to come out of the WebServer constructor.
    asio::io_context context;
    writeFile(m_folder.path() / "users", "anna:not a hash\n");
    writeFile(m_folder.path() / "other.pem", "");
    // Its users file is malformed too, yet the message expected is the one about TLS, so that
    // check has to come first.
    auto noTls = options();
    noTls.tlsCertificate.clear();
    noTls.tlsKey.clear();
    noTls.users = m_folder.path() / "users";
    auto badUsers = options();
    badUsers.users = m_folder.path() / "users";
    auto missingUsers = options();
    missingUsers.users = m_folder.path() / "nobody";
    auto noKey = options();
    noKey.tlsKey.clear();
    auto badKey = options();
    badKey.tlsKey = m_folder.path() / "other.pem";
    auto badAddress = options();
    badAddress.address = "localhost";
    struct Case {
        std::string name;
        ServerOptions options;
        std::string message;
    };
    const std::vector<Case> cases{
        {"sign-in without TLS", noTls, "needs TLS"},
        {"bad users file", badUsers, "line 1"},
        {"missing users file", missingUsers, "cannot read the users file"},
        {"certificate without key", noKey, "both a certificate and its key"},
        {"unusable key", badKey, "cannot use the TLS key"},
        {"a name, not an address", badAddress, "not an IPv4 or IPv6 address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied because the cases are const. Port 0 keeps a port already in use from being the
        // reason a start fails.
        Case given = c;
        given.options.port = 0;
        try {
            WebServer server(context, m_site, given.options);
            ADD_FAILURE() << "started";
        } catch (const ServerError& error) {
            // Only a telling part of the message is compared. An exception that is not a
            // ServerError leaves the test body and fails the test.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace rotavist::web::testing
