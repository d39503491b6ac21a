// `rotavist serve` as a whole process, as the plant runs it: started on a free loopback port
// with the line and its options, its CPU time and resident memory read from /proc, killed at
// the end. Its standard error goes to a file, so a server that does not come up says why.
#pragma once

#include "support/mosquitto_broker.h"
#include "support/temporary_directory.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace rotavist::bench {

// Lets this process and its children open as many descriptors as the hard limit allows: a
// thousand viewers are a thousand sockets on each side.
inline void raiseOpenFileLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

class ServeProcess {
public:
    // arguments: after `rotavist serve`, without --listen.
    explicit ServeProcess(const std::vector<std::string>& arguments)
        : m_port(testing::freeLocalPort()) {
        std::vector<std::string> command{ROTAVIST_BINARY, "serve"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        command.push_back("--listen");
        command.push_back("127.0.0.1:" + std::to_string(m_port));
        const std::string errors = m_errors.string();
        m_pid = ::fork();
        if (m_pid == 0) {
            const int out = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(out, 2);
            std::vector<char*> argv;
            for (auto& argument : command)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        if (m_pid < 0)
            throw std::runtime_error("fork failed");
        waitUntilListening();
    }
    ~ServeProcess() {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;

    unsigned short port() const { return static_cast<unsigned short>(m_port); }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // User and system time of every thread so far, in seconds (clock ticks of /proc).
    double cpuSeconds() const {
        std::ifstream file("/proc/" + std::to_string(m_pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(file)), {});
        // Fields after the command's name, which is in parentheses and may hold spaces.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        unsigned long long utime = 0;
        unsigned long long stime = 0;
        for (int number = 3; fields >> field; ++number) {
            if (number == 14)
                utime = std::stoull(field);
            if (number == 15) {
                stime = std::stoull(field);
                break;
            }
        }
        return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    // A field of /proc/PID/status in KiB: "VmRSS" now, "VmHWM" its peak.
    double memoryKib(const std::string& name) const {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with(name + ":"))
                return std::stod(line.substr(name.size() + 1));
        return 0;
    }
    bool running() const { return ::waitpid(m_pid, nullptr, WNOHANG) == 0; }
    std::string errors() const { return testing::readFile(m_errors); }

private:
    void waitUntilListening() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!running())
                throw std::runtime_error("rotavist serve ended: " + errors());
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<unsigned short>(m_port));
            const bool connected =
                ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (connected)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        throw std::runtime_error("rotavist serve did not listen within 20 s: " + errors());
    }

    testing::TemporaryDirectory m_folder{"rotavist_serve_"};
    std::filesystem::path m_errors = m_folder.path() / "serve.log";
    int m_port;
    pid_t m_pid = -1;
};

} // namespace rotavist::bench
