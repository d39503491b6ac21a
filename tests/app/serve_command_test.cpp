// `rotavist serve` as a user runs it: options it refuses, the sample's line list over HTTP,
// and a clean end on SIGTERM.
#include "support/child_process.h"
#include "support/command_run.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <csignal>
#include <string>

namespace rotavist::testing {
namespace {

// One GET on its own connection, closed by the server after the answer: status line, headers
// and body as they came.
std::string httpGet(int port, const std::string& target) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    // A failed connect or send leaves the answer empty, so the caller's check of the status line
    // is what reports it.
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + target +
                                    " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                    "\r\nConnection: close\r\n\r\n";
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; a SIGPIPE would
        // end the whole test program. A request sent in part counts as not sent, and nothing is
        // read.
        if (::send(socket, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            while (true) {
                const auto count = ::recv(socket, buffer, sizeof buffer, 0);
                // A count of 0 is the server's close, which the request asks for with "Connection:
                // close" and which marks the end of the answer here, as Content-Length is not
                // parsed. A negative count is an error and keeps what has come so far.
                if (count <= 0)
                    break;
                answer.append(buffer, static_cast<std::size_t>(count));
            }
        }
    }
    ::close(socket);
    return answer;
}

// Every row runs the command once and must end with status 2 and a message naming the cause.
TEST(ServeCommand, RefusesOptionsThatCannotWork) {
    TemporaryDirectory folder;
    // The file exists and has an entry, so the row that names it can be refused for the missing
    // TLS and not for a missing file.
    writeFile(folder.path() / "users", "anna:$y$j9T$abc$def\n");
    const std::string sample = ROTAVIST_SAMPLE_DIR;
    struct Case {
        std::string arguments;
        std::string message;
    };
    const std::vector<Case> cases{
        {"--line '" + sample + "' --line '" + sample + "' --mqtt mqtt://127.0.0.1:1/p",
         "--mqtt names the broker of one line"},
        {"--listen 127.0.0.1", "write ADDR:PORT"},
        {"--listen 127.0.0.1:99999", "the port is 0 to 65535"},
        {"--listen ::1:8080", "in brackets"},
        {"--listen localhost:8080", "not an IPv4 or IPv6 address"},
        {"--max-connections 0", "at least 1"},
        {"--listen 127.0.0.1:0 --users '" + (folder.path() / "users").string() + "'", "needs TLS"},
        {"--listen 127.0.0.1:0 --tls-cert '" + (folder.path() / "none.pem").string() + "'",
         "both a certificate and its key"},
        {"--line '" + (folder.path() / "no line").string() + "' --listen 127.0.0.1:0", "no line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto run = runRotavist("serve " + c.arguments);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Position 0 means that nothing is printed ahead of the command's own prefix.
        EXPECT_EQ(run.err.find("rotavist serve: "), 0u) << run.err;
    }
}

// No --users is given, so "needs TLS", the refusal that a users file brings in the table above,
// shows that the file in CREDENTIALS_DIRECTORY was taken.
TEST(ServeCommand, TakesTheUsersFromSystemdsCredentialsWhenGivenNone) {
    TemporaryDirectory credentials;
    writeFile(credentials.path() / "users", "anna:$y$j9T$abc$def\n");
    // Should the server start after all, timeout ends it and the status is no longer 2, so the
    // test fails and does not hang.
    const auto run = runShell("CREDENTIALS_DIRECTORY='" + credentials.path().string() +
                              "' timeout 120 '" ROTAVIST_BINARY "' serve --listen 127.0.0.1:0");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("needs TLS"), std::string::npos) << run.err;
}

TEST(ServeCommand, ServeUserPrintsALineOfTheUsersFileFromAPasswordOnStandardInput) {
    const auto made = runShell("printf 'right horse\\n' | '" ROTAVIST_BINARY "' serve-user anna");
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out.rfind("anna:$y$", 0), 0u) << made.out;
    EXPECT_EQ(made.out.find("horse"), std::string::npos);
    // /dev/null ends at once, which must count as no password and not as an empty one.
    const auto empty = runShell("'" ROTAVIST_BINARY "' serve-user anna </dev/null");
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("no password"), std::string::npos) << empty.err;
    // The colon separates the name from the rest of a users line, so a name holding one could not
    // be read back.
    const auto badName = runShell("printf 'x\\n' | '" ROTAVIST_BINARY "' serve-user 'a:b'");
    EXPECT_EQ(badName.status, 2);
    EXPECT_NE(badName.err.find("cannot be a user's name"), std::string::npos) << badName.err;
}

TEST(ServeCommand, ServesTheSampleLinesListAndEndsOnSigterm) {
    // Port 0 lets the system pick a free port, which the test then reads from the line on standard
    // error.
    ChildProcess serve({ROTAVIST_BINARY, "serve", "--listen", "127.0.0.1:0"}, {});
    const std::string listening = "listening on http://127.0.0.1:";
    ASSERT_TRUE(serve.waitForError(listening, std::chrono::seconds(60))) << serve.error();
    // The line may arrive in pieces. Waiting for its closing slash and newline makes sure that all
    // digits of the port are there before they are read.
    ASSERT_TRUE(serve.waitForError("/\n", std::chrono::seconds(5))) << serve.error();
    const auto at = serve.error().find(listening) + listening.size();
    // stoi stops at the slash after the digits.
    const int port = std::stoi(serve.error().substr(at));

    const std::string answer = httpGet(port, "/api/lines");
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("application/json"), std::string::npos) << answer;
    EXPECT_NE(answer.find(R"("lines":[{"id":1)"), std::string::npos) << answer;
    EXPECT_NE(answer.find(R"("designation")"), std::string::npos) << answer;

    serve.signal(SIGTERM);
    // Status 0 shows that SIGTERM was handled; a process killed by the signal would not have
    // exited by itself.
    EXPECT_EQ(serve.finish(), 0) << serve.error();
    EXPECT_NE(serve.error().find("stopped"), std::string::npos) << serve.error();
}

} // namespace
} // namespace rotavist::testing
