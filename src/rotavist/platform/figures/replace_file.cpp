/*
 * Builds new content in a temporary beside the target and renames it into place. replaceFile shows
 * the order a ReplacementFile needs: construct, fill temporary(), commit once. replaceFileWithText
 * does the same with a writer for plain bytes. If something throws before the rename is done,
 * m_committed is still false and the destructor removes the temporary. Links are not followed: a
 * link given as the file is itself replaced.
 */
#include "rotavist/platform/figures/replace_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace rotavist::platform {

namespace {

std::runtime_error failed(const std::filesystem::path& file, const std::string& why) {
    return std::runtime_error("cannot write '" + file.string() + "': " + why);
}

// Flushes path but names file in the message, so the user reads the name he gave and not the
// temporary's.
void syncFile(const std::filesystem::path& path, const std::filesystem::path& file) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw failed(file, std::strerror(errno));
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        throw failed(file, std::strerror(error));
}

} // namespace

ReplacementFile::ReplacementFile(std::filesystem::path file) : m_file(std::move(file)) {
    const std::filesystem::path folder =
        m_file.has_parent_path() ? m_file.parent_path() : std::filesystem::path(".");
    std::error_code error;
    if (std::filesystem::is_directory(m_file, error))
        throw failed(m_file, "it is a folder");
    // In the same folder, since a rename cannot cross file systems: shifts.csv gets
    // .shifts.csv.XXXXXX, the X's filled in by mkstemp.
    std::string pattern = (folder / ("." + m_file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw failed(m_file, std::strerror(errno));
    ::close(fd);
    m_temporary = pattern;
}

ReplacementFile::~ReplacementFile() {
    if (!m_committed) {
        std::error_code error;
        std::filesystem::remove(m_temporary, error);
    }
}

void ReplacementFile::commit() {
    // Comes before the rename, so the file's name never leads to content not yet on disk.
    syncFile(m_temporary, m_file);
    std::error_code error;
    // An existing file keeps its permissions; a new one gets the usual ones, not mkstemp's.
    const auto permissions = std::filesystem::exists(m_file, error)
                                 ? std::filesystem::status(m_file, error).permissions()
                                 : std::filesystem::perms(0644);
    std::filesystem::permissions(m_temporary, permissions, error);
    std::filesystem::rename(m_temporary, m_file, error);
    if (error)
        throw failed(m_file, error.message());
    m_committed = true;
}

void replaceFile(const std::filesystem::path& file,
                 const std::function<void(const std::filesystem::path&)>& write) {
    ReplacementFile replacement(file);
    write(replacement.temporary());
    replacement.commit();
}

void replaceFileWithText(const std::filesystem::path& file, std::string_view text) {
    replaceFile(file, [&](const std::filesystem::path& temporary) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0)
            throw failed(file, std::strerror(errno));
        std::size_t written = 0;
        // write may take only part of the text: after 4 of 10 bytes the next call starts at offset
        // 4 and offers 6.
        while (written < text.size()) {
            const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // Saved before close can change it. With a count of 0 errno says nothing, hence
                // the fixed text.
                const int error = errno;
                ::close(fd);
                throw failed(file, n < 0 ? std::strerror(error) : "nothing could be written");
            }
            written += static_cast<std::size_t>(n);
        }
        if (::close(fd) != 0)
            throw failed(file, std::strerror(errno));
    });
}

} // namespace rotavist::platform
