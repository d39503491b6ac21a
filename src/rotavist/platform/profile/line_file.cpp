/*
 * Opens the file first and puts its questions to the open descriptor, so that the link check, the
 * type, the size and the bytes all concern the same file. Whatever fails on the way is thrown as
 * LineFileRefused.
 */
#include "rotavist/platform/profile/line_file.h"

#include "rotavist/platform/profile/case_insensitive_path.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rotavist::platform {
namespace {

// The kernel's link under /proc names the file behind the descriptor, whatever the path leads to
// by now.
std::filesystem::path openedFile(int fd) {
    std::error_code error;
    auto file = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    return error ? std::filesystem::path() : file;
}

} // namespace

LineFileText readLineFile(const std::filesystem::path& file, std::uintmax_t largest) {
    // Not blocking: a named pipe in the file's place must not stop the command.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    // With O_NOFOLLOW, open fails with ELOOP when the last component is a link; only then is it
    // opened again, following it.
    const bool link = fd < 0 && errno == ELOOP;
    if (link)
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        // After the second open, ENOENT means a link without a target, which does not count as
        // missing.
        if (error == ENOENT || error == ENOTDIR)
            throw link ? LineFileRefused("is a link to nothing", false)
                       : LineFileRefused("does not exist", true);
        throw LineFileRefused(std::string("cannot be opened: ") + std::strerror(error), false);
    }
    // Closes the descriptor on each throw below as well as on return.
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (link && !staysBelow(file.has_parent_path() ? file.parent_path() : ".", openedFile(fd)))
        throw LineFileRefused("is a link that leads out of its folder", false);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw LineFileRefused("is not a regular file", false);
    // A file of exactly `largest` bytes is accepted.
    if (static_cast<std::uintmax_t>(info.st_size) > largest)
        throw LineFileRefused("is larger than " + std::to_string(largest) + " bytes", false);
    LineFileText read;
    // st_mode holds the file type bits besides the permissions.
    read.mode = info.st_mode;
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A signal came before any byte was read, so trying again loses nothing.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw LineFileRefused(std::string("cannot be read: ") + std::strerror(errno), false);
        if (got == 0)
            break;
        read.text.append(chunk, static_cast<std::size_t>(got));
        // It may have grown since it was measured.
        if (read.text.size() > largest)
            throw LineFileRefused("is larger than " + std::to_string(largest) + " bytes", false);
    }
    return read;
}

} // namespace rotavist::platform
