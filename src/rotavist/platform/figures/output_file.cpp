/*
 * Puts content at a path the user gave, either by replacing a regular file as a whole or by
 * writing into something that cannot be replaced. resolve inspects the path and records in a
 * Target which of the two applies; the temporary's place and the way commit works follow from that
 * record. An OutputFile needs a fixed order: construct it, let a writer fill file(), commit. Until
 * a commit succeeds, a regular file is untouched and the destructor clears the temporary away.
 * Text for a stream skips the temporary and goes straight through a Stream.
 */
#include "rotavist/platform/figures/output_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace rotavist::platform {

struct OutputFile::Target {
    std::filesystem::path out; // as the user gave it
    bool streamed = false;
    bool socket = false;
    // Replaced: the regular file (or new name) the links end at. Streamed: what is opened,
    // empty for standard output.
    std::filesystem::path file;
    mode_t mode = 0; // the mode a replaced file gets
    // The owner a replaced file keeps, where the user may give it (root replacing another's).
    std::optional<std::pair<uid_t, gid_t>> owner;
};

namespace {

using Target = OutputFile::Target;

constexpr int kMostLinks = 40; // the kernel's own limit

std::string shown(const std::filesystem::path& out) {
    return out == kStandardOutput ? "to standard output" : "'" + out.string() + "'";
}

std::runtime_error failed(const std::filesystem::path& out, const std::string& why) {
    return std::runtime_error("cannot write " + shown(out) + ": " + why);
}

mode_t newFileMode() {
    // umask tells the old mask only by setting a new one, so it is set to 0 and put back at once.
    // A mask of 022 gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The name a link that leads nowhere yet stands for: writing through it makes that file.
std::filesystem::path endOfLinks(const std::filesystem::path& out) {
    std::filesystem::path name = out;
    std::error_code error;
    for (int hops = 0; std::filesystem::is_symlink(name, error); ++hops) {
        if (hops == kMostLinks)
            throw failed(out, std::strerror(ELOOP));
        const auto to = std::filesystem::read_symlink(name, error);
        if (error)
            throw failed(out, error.message());
        // A relative link counts from the folder the link lies in: /data/latest.csv pointing to
        // old/day.csv becomes /data/old/day.csv.
        name = to.is_absolute() ? to : name.parent_path() / to;
    }
    return name;
}

Target resolve(const std::filesystem::path& out) {
    Target target;
    target.out = out;
    if (out == kStandardOutput) {
        target.streamed = true;
        return target;
    }
    // Opened as a redirection opens it, so the kernel's rules for links in shared folders hold.
    const int fd = ::open(out.c_str(), O_PATH | O_CLOEXEC);
    // O_PATH follows links but opens nothing for reading or writing, so a FIFO does not block
    // here.
    if (fd < 0) {
        // ENOENT is the normal case of a new file or a link to one. A missing folder comes this
        // way too and is reported when no temporary can be made in it.
        if (errno != ENOENT)
            throw failed(out, std::strerror(errno));
        target.file = endOfLinks(out);
        target.mode = newFileMode();
        return target;
    }
    struct stat status {};
    const int result = ::fstat(fd, &status);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        throw failed(out, std::strerror(error));
    if (S_ISDIR(status.st_mode))
        throw failed(out, "it is a folder");
    if (!S_ISREG(status.st_mode)) {
        target.streamed = true;
        target.socket = S_ISSOCK(status.st_mode);
        target.file = out;
        return target;
    }
    std::error_code canonicalError;
    // The rename must hit the file itself; done on the link's name it would put a regular file in
    // the link's place.
    target.file = std::filesystem::canonical(out, canonicalError);
    if (canonicalError)
        throw failed(out, canonicalError.message());
    // Drops the file type and keeps the permission, set-ID and sticky bits: 0100640 becomes 0640.
    target.mode = status.st_mode & 07777;
    target.owner.emplace(status.st_uid, status.st_gid);
    return target;
}

// Beside a replaced file, so the rename stays on its file system; in the temporary folder for
// a stream, with out's extension for writers that go by it.
std::filesystem::path makeTemporary(const Target& target) {
    std::string pattern;
    int suffix = 0;
    try {
        if (target.streamed) {
            // mkstemps needs the X's directly before the suffix and must be told its length: 4 for
            // a FIFO named feed.csv. Standard output has an empty file and so no suffix.
            const std::string extension = target.file.extension().string();
            pattern = (std::filesystem::temp_directory_path() / ("rotavist-out-XXXXXX" + extension))
                          .string();
            suffix = static_cast<int>(extension.size());
        } else {
            const auto folder = target.file.has_parent_path() ? target.file.parent_path()
                                                              : std::filesystem::path(".");
            pattern = (folder / ("." + target.file.filename().string() + ".XXXXXX")).string();
        }
    } catch (const std::filesystem::filesystem_error& e) {
        throw failed(target.out, e.code().message());
    }
    const int fd = ::mkstemps(pattern.data(), suffix);
    if (fd < 0)
        throw failed(target.out, std::strerror(errno));
    ::close(fd);
    return pattern;
}

// write may take fewer bytes than offered, so the view shrinks from the front: of 10 bytes with 4
// taken, the next call offers the last 6.
void writeAll(int fd, std::string_view bytes, const std::filesystem::path& out) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw failed(out, std::strerror(errno));
        if (n == 0)
            throw failed(out, "nothing could be written");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// A socket cannot be opened, only connected to.
int connectSocket(const Target& target) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = target.file.string();
    // The >= keeps one byte for the closing zero, which the copy of size() + 1 bytes brings along.
    if (name.size() >= sizeof address.sun_path)
        throw failed(target.out, std::strerror(ENAMETOOLONG));
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw failed(target.out, std::strerror(errno));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        throw failed(target.out, std::strerror(error));
    }
    return fd;
}

// Standard output, a device, a FIFO (waiting for its reader, as a redirection does) or a
// socket; closed when the bytes are through.
class Stream {
public:
    explicit Stream(const Target& target) : m_out(target.out) {
        if (target.file.empty()) {
            // The bytes go to the descriptor past std::cout, so text still in its buffer must
            // leave first to keep the order. m_own stays false and standard output stays open.
            std::cout.flush();
            m_fd = STDOUT_FILENO;
            return;
        }
        m_own = true;
        if (target.socket) {
            m_fd = connectSocket(target);
            return;
        }
        m_fd = ::open(target.file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0)
            throw failed(m_out, std::strerror(errno));
    }
    ~Stream() {
        if (m_own && m_fd >= 0)
            ::close(m_fd);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    void write(std::string_view bytes) { writeAll(m_fd, bytes, m_out); }
    // Reports what the destructor would swallow: some write errors only show at close.
    void close() {
        if (!m_own)
            return;
        const int fd = m_fd;
        // Cleared before the call, so the destructor does not close the same number again when
        // this close fails.
        m_fd = -1;
        if (::close(fd) != 0)
            throw failed(m_out, std::strerror(errno));
    }

private:
    std::filesystem::path m_out;
    int m_fd = -1;
    bool m_own = false;
};

// Bytes already sent stay sent when a later read or write fails, unlike with a replaced file.
void copyToStream(const std::filesystem::path& file, const Target& target) {
    const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw failed(target.out, std::strerror(errno));
    try {
        // Made inside the try, so in is closed when the target cannot be opened. For a FIFO this
        // waits for a reader.
        Stream stream(target);
        std::array<char, 64 * 1024> buffer{};
        for (;;) {
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw failed(target.out, std::strerror(errno));
            if (n == 0)
                break;
            stream.write({buffer.data(), static_cast<std::size_t>(n)});
        }
        stream.close();
    } catch (...) {
        ::close(in);
        throw;
    }
    ::close(in);
}

// The flush comes before the rename, so the file's name never leads to content that has not
// reached the disk.
void replaceWith(const std::filesystem::path& temporary, const Target& target) {
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw failed(target.out, std::strerror(errno));
    // A refusal is accepted: an ordinary user may not give a file away, and the new file then
    // stays his.
    if (target.owner)
        (void)!::fchown(fd, target.owner->first, target.owner->second);
    // After the owner: changing it clears the set-user-ID bits.
    const bool synced = ::fsync(fd) == 0 && ::fchmod(fd, target.mode) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced)
        throw failed(target.out, std::strerror(error));
    if (::rename(temporary.c_str(), target.file.c_str()) != 0)
        throw failed(target.out, std::strerror(errno));
}

} // namespace

bool isTerminal(const std::filesystem::path& out) {
    return out == kStandardOutput && ::isatty(STDOUT_FILENO) == 1;
}

// makeTemporary reads m_target, so that member must stay declared before m_temporary.
OutputFile::OutputFile(const std::filesystem::path& out)
    : m_target(std::make_unique<Target>(resolve(out))), m_temporary(makeTemporary(*m_target)) {}

// After a committed rename the temporary's name is gone; a stream's temporary was only copied and
// is removed in either case. The error_code keeps a failed removal from throwing out of the
// destructor.
OutputFile::~OutputFile() {
    if (!m_committed || m_target->streamed) {
        std::error_code error;
        std::filesystem::remove(m_temporary, error);
    }
}

const std::filesystem::path& OutputFile::file() const {
    return m_temporary;
}

void OutputFile::commit() {
    if (m_target->streamed)
        copyToStream(m_temporary, *m_target);
    else
        replaceWith(m_temporary, *m_target);
    // Set last, so a commit that throws still has its temporary removed.
    m_committed = true;
}

void writeOutput(const std::filesystem::path& out,
                 const std::function<void(const std::filesystem::path&)>& write) {
    OutputFile file(out);
    write(file.file());
    file.commit();
}

// The Target here only decides whether the temporary can be skipped; for a file, writeOutput
// resolves out again.
void writeOutputText(const std::filesystem::path& out, std::string_view text) {
    const Target target = resolve(out);
    if (target.streamed) {
        Stream stream(target);
        stream.write(text);
        stream.close();
        return;
    }
    writeOutput(out, [&](const std::filesystem::path& temporary) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0)
            throw failed(out, std::strerror(errno));
        try {
            writeAll(fd, text, out);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::close(fd) != 0)
            throw failed(out, std::strerror(errno));
    });
}

} // namespace rotavist::platform
