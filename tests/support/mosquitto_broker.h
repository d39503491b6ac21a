// A real Mosquitto broker for a test: started on 127.0.0.1 on a free port with a generated
// configuration in a temporary folder, optionally with a password file and TLS from a
// generated certificate, stopped (and restartable) by the test. A test without the program
// skips with a clear message (skipUnlessBroker).
#pragma once

#include "support/temporary_directory.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Picks a port, writes a configuration into a temporary folder, spawns the broker on it and waits
// until it accepts connections. The constructor does all of this, running helper programs first
// when a password or TLS is asked for. Configuration, port and folder stay the same for the
// object's life, so a broker stopped or killed and then started again answers at the same URL. The
// process id decides what start and end do: above zero means a child is running and still has to
// be reaped.
extern char** environ;

namespace rotavist::testing {

// The first candidate that exists and may be executed wins; an empty string means neither does,
// which the skip macro tests for.
inline std::string mosquittoProgram() {
    for (const char* candidate : {"/usr/sbin/mosquitto", "/usr/bin/mosquitto"})
        if (::access(candidate, X_OK) == 0)
            return candidate;
    return {};
}

// For tests (GoogleTest's GTEST_SKIP).
#define ROTAVIST_SKIP_UNLESS_BROKER()                                                              \
    do {                                                                                           \
        if (::rotavist::testing::mosquittoProgram().empty())                                       \
            GTEST_SKIP() << "mosquitto is not installed (tools/install-deps.sh installs it)";      \
    } while (false)

// Binding to port 0 makes the kernel choose an unused port, and getsockname then reads back which
// one. The number comes in network byte order, hence the ntohs on return.
inline int freeLocalPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("no free local port");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

// Runs a program found through PATH, waits for it and returns its exit status, or -1 when it could
// not be spawned or was ended by a signal. The list must hold at least the program's name. Its
// output is discarded, so callers have only the status to go by.
inline int runProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The spawn call finds the end of the arguments by this null pointer. The other entries point
    // into the caller's strings, which outlive the call.
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MosquittoBroker {
public:
    struct Options {
        // user:password accepted (anonymous clients are then refused)
        std::string user;
        // Read only when user is set.
        std::string password;
        // Makes the constructor generate certificates and url() return mqtts instead of mqtt.
        bool tls = false;
        // false: a restarted broker holds nothing of what it had
        bool persistence = true;
        // Appended as it stands after the generated lines, so each setting in it needs its own
        // line.
        const char* moreConfiguration = "";
    };

    MosquittoBroker() : MosquittoBroker(Options{}) {}
    // The port is chosen before the body runs because the listener line needs it. The
    // configuration must be complete on disk before start(), which passes only its path to the
    // broker.
    explicit MosquittoBroker(Options options)
        : m_options(std::move(options)), m_port(freeLocalPort()) {
        const auto& dir = m_dir.path();
        std::string config =
            "listener " + std::to_string(m_port) + " 127.0.0.1\n" +
            (m_options.persistence ? "persistence true\n" : "persistence false\n") +
            "set_tcp_nodelay true\npersistence_location " + dir.string() + "/\nlog_dest file " +
            (dir / "broker.log").string() + "\n";
        // Run as root (CI), the broker would switch to its own user, who cannot use the folder.
        if (const passwd* user = ::getpwuid(::getuid()); user != nullptr)
            config += std::string("user ") + user->pw_name + "\n";
        if (m_options.user.empty()) {
            config += "allow_anonymous true\n";
        } else {
            // Without its create option mosquitto_passwd adds to an existing file, so an empty one
            // has to be there first.
            writeFile(dir / "passwords", "");
            if (runProgram({"mosquitto_passwd", "-b", (dir / "passwords").string(), m_options.user,
                            m_options.password}) != 0)
                throw std::runtime_error("mosquitto_passwd failed");
            config += "allow_anonymous false\npassword_file " + (dir / "passwords").string() + "\n";
        }
        if (m_options.tls) {
            makeCertificates();
            config += "cafile " + caFile().string() + "\ncertfile " +
                      (dir / "server.crt").string() + "\nkeyfile " + (dir / "server.key").string() +
                      "\n";
        }
        writeFile(dir / "mosquitto.conf", config + m_options.moreConfiguration);
        start();
    }
    // Runs before the members are destroyed, so the broker has ended by the time its folder is
    // removed.
    ~MosquittoBroker() { stop(); }
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& prefix = "plant") const {
        return std::string(m_options.tls ? "mqtts" : "mqtt") +
               "://127.0.0.1:" + std::to_string(m_port) + "/" + prefix;
    }
    // The file exists only when the broker was made with tls; a client needs it to verify the
    // server's certificate.
    std::filesystem::path caFile() const { return m_dir.path() / "ca.crt"; }
    std::filesystem::path logFile() const { return m_dir.path() / "broker.log"; }

    // Does nothing while a broker is running. Otherwise it returns only once the port accepts
    // connections, so a test may connect straight away, and throws if the spawn fails or the wait
    // runs out.
    void start() {
        if (m_pid > 0)
            return;
        const std::string program = mosquittoProgram();
        const std::string config = (m_dir.path() / "mosquitto.conf").string();
        std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("-c"),
                                const_cast<char*>(config.c_str()), nullptr};
        // Its start-up notes go to its log, not into the test's output.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            throw std::runtime_error("mosquitto cannot be started");
        waitUntilListening();
    }
    // Stops it as an operator would (SIGTERM: retained messages are saved, with persistence).
    // The broker process, for a benchmark that reads its CPU time.
    pid_t pid() const { return m_pid; }
    void stop() { end(SIGTERM); }
    // Kills it before it can save anything.
    void kill() { end(SIGKILL); }

private:
    // Waiting for the child after the signal means that, on return, the process is gone and its
    // port can be bound again. Setting the id to 0 makes a second stop harmless and lets start()
    // spawn anew.
    void end(int signal) {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, signal);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = 0;
    }

    // Tries a plain TCP connection about every 10 ms for up to 10 seconds. Each try uses a new
    // socket, as one whose connect failed cannot be relied on for another. No MQTT or TLS exchange
    // takes place, so the same probe serves both kinds of listener.
    void waitUntilListening() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<std::uint16_t>(m_port));
            const bool up =
                ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (up)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        throw std::runtime_error("mosquitto did not start listening");
    }

    // The steps depend on each other's files: a self-signed CA, then the server's key and signing
    // request, then the certificate the CA signs from that request. The keys are left unencrypted
    // so the broker can load them without a passphrase.
    void makeCertificates() {
        const std::string dir = m_dir.path().string();
        writeFile(m_dir.path() / "san.cnf", "subjectAltName=IP:127.0.0.1\n");
        const std::vector<std::vector<std::string>> steps{
            {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
             "/CN=Rotavist test CA", "-keyout", dir + "/ca.key", "-out", dir + "/ca.crt"},
            {"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
             dir + "/server.key", "-out", dir + "/server.csr"},
            {"openssl", "x509", "-req", "-in", dir + "/server.csr", "-CA", dir + "/ca.crt",
             "-CAkey", dir + "/ca.key", "-CAcreateserial", "-days", "2", "-extfile",
             dir + "/san.cnf", "-out", dir + "/server.crt"}};
        for (const auto& step : steps)
            if (runProgram(step) != 0)
                throw std::runtime_error("openssl failed to make the test certificate");
    }

    // Declared first, so it is destroyed last, and it exists before the constructor's body writes
    // into it.
    TemporaryDirectory m_dir{"rotavist-broker-"};
    Options m_options;
    int m_port = 0;
    // 0 while no broker runs.
    pid_t m_pid = 0;
};

} // namespace rotavist::testing
