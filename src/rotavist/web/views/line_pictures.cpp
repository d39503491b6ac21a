/*
 * Answers a request for a BMP or GIF below a line's folder with the file's bytes, or with one and
 * the same 404 text for each refusal. The segments are checked as text first, then the path is
 * resolved on disk, and the opened descriptor is checked once more before its content is read.
 */
#include "rotavist/web/views/line_pictures.h"

#include "rotavist/core/base/ascii.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace rotavist::web {
namespace {

Reply notFound() {
    Reply reply;
    reply.status = 404;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = "no such picture\n";
    return reply;
}

// image/bmp or image/gif by the file's name, empty for any other.
std::string pictureType(const std::string& name) {
    const auto dot = name.find_last_of('.');
    const std::string extension = dot == std::string::npos ? "" : ascii::lowered(name.substr(dot));
    if (extension == ".bmp")
        return "image/bmp";
    if (extension == ".gif")
        return "image/gif";
    return {};
}

} // namespace

Reply linePicture(const std::filesystem::path& lineDir, const std::vector<std::string>& segments) {
    if (segments.empty())
        return notFound();
    std::filesystem::path relative;
    for (const auto& segment : segments) {
        // An absolute segment would make /= drop the path gathered so far; the comparison with
        // root below catches that case.
        if (segment.empty() || segment == "." || segment == ".." ||
            segment.find('\\') != std::string::npos)
            return notFound();
        relative /= segment;
    }
    const std::string type = pictureType(segments.back());
    if (type.empty())
        return notFound();
    std::error_code error;
    const auto root = std::filesystem::canonical(lineDir, error);
    if (error)
        return notFound();
    const auto file = std::filesystem::canonical(root / relative, error);
    if (error)
        return notFound();
    // Both paths have their links resolved, so a way out shows as a leading "..": root /plant/a
    // and file /plant/b/x.bmp give ../b/x.bmp.
    const auto inside = file.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..")
        return notFound();
    // Opened as the path checked; a link put there since is not followed.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return notFound();
    struct stat status {};
    Reply reply;
    // Asked of the descriptor, not the path, so type and size are those of the file being read.
    // O_NONBLOCK above keeps the open of a FIFO from waiting before this refuses it.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uintmax_t>(status.st_size) > kMaxPictureBytes) {
        ::close(fd);
        return notFound();
    }
    reply.body.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < reply.body.size()) {
        const ssize_t n = ::read(fd, reply.body.data() + done, reply.body.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A file cut short while it is read gives the bytes read so far, without trailing zeros.
    reply.body.resize(done);
    reply.contentType = type;
    return reply;
}

} // namespace rotavist::web
