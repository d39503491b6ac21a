// A small tmpfs only a forked child sees, for tests of a full or read-only disk: the child enters
// a mount namespace of its own (as root, or through a user namespace where those are allowed),
// mounts the tmpfs on a folder and runs the test's body there. What the body finds goes through
// files outside the tmpfs; its return value is the child's status.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace rotavist::testing {

struct PrivateTmpfsRun {
    std::string whyNot; // set when no tmpfs could be mounted: the test skips with it
    int status = -1;    // the body's return value
};

namespace detail {

inline bool writeProcFile(const char* file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

// Empty when the child has a mount namespace of its own, else why not.
inline std::string enterOwnMountNamespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no mount namespace can be made: ") + std::strerror(errno);
        if (!writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "the user namespace's ids cannot be mapped";
    }
    // Nothing mounted here reaches the namespace the tests run in.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("the mounts cannot be made private: ") + std::strerror(errno);
    return {};
}

} // namespace detail

// Mounts a tmpfs of `bytes` on the (existing, empty) folder in a child and runs body there.
inline PrivateTmpfsRun inPrivateTmpfs(const std::filesystem::path& folder, std::size_t bytes,
                                      const std::function<int()>& body) {
    PrivateTmpfsRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        run.whyNot = "no pipe";
        return run;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string whyNot = detail::enterOwnMountNamespace();
        const std::string options = "size=" + std::to_string(bytes);
        if (whyNot.empty() && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            whyNot = std::string("no tmpfs can be mounted: ") + std::strerror(errno);
        if (!whyNot.empty()) {
            (void)!::write(pipeEnds[1], whyNot.data(), whyNot.size());
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        int status = 1;
        try {
            status = body();
        } catch (const std::exception&) {
        }
        ::_exit(status);
    }
    ::close(pipeEnds[1]);
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.whyNot.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Inside the body: the tmpfs from then on refuses every write.
inline bool remountReadOnly(const std::filesystem::path& folder) {
    return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace rotavist::testing
