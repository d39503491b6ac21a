/*
 * Reads lines through a buffer of its own: readLine takes bytes from next(), and next() from
 * peek(), the only place that refills the buffer and notices a failing read. One byte of lookahead
 * is enough to tell CR from CR LF.
 */
#include "rotavist/platform/profile/file_text_file.h"

#include "rotavist/core/base/failure.h"

#include <system_error>

namespace rotavist::platform {

FileTextFile::FileTextFile(const std::filesystem::path& path) : m_path(path) {
    std::error_code ec;
    // Opening a directory succeeds on Linux and fails only on the first read.
    // A NUL would cut the name short and open some other file.
    if (path.native().find('\0') != std::string::npos ||
        !std::filesystem::is_regular_file(path, ec))
        throw standardFailure(err::kFileNotFound);
    m_file = std::fopen(path.c_str(), "rb");
    if (m_file == nullptr)
        throw standardFailure(err::kFileNotFound);
}

FileTextFile::~FileTextFile() {
    if (m_file != nullptr)
        std::fclose(m_file);
}

int FileTextFile::peek() {
    // Refilled only when all bytes are used up, so a CR LF split across two fills is still seen as
    // one end of line.
    if (m_position == m_filled) {
        m_position = 0;
        m_filled = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
        if (m_filled == 0) {
            // fread returns 0 at the end and on an error alike; ferror tells them apart.
            if (std::ferror(m_file))
                throw Failure(err::kDeviceIoError,
                              "Device I/O error reading '" + m_path.string() + "'");
            return -1;
        }
    }
    // The cast keeps a byte 0xFF at 255, apart from the -1 of the end.
    return static_cast<unsigned char>(m_buffer[m_position]);
}

int FileTextFile::next() {
    const int c = peek();
    if (c >= 0)
        ++m_position;
    return c;
}

bool FileTextFile::readLine(std::string& line) {
    int c = next();
    if (c < 0)
        return false;
    std::string text;
    while (c >= 0 && c != '\r' && c != '\n') {
        if (text.size() == kMaxLineLength)
            throw Failure(err::kOutOfMemory, "Out of memory: line " +
                                                 std::to_string(m_lineNumber + 1) + " of '" +
                                                 m_path.string() + "' is longer than " +
                                                 std::to_string(kMaxLineLength) + " bytes");
        text += static_cast<char>(c);
        c = next();
    }
    // Any byte but LF stays for the next line, so CR CR makes an empty line.
    if (c == '\r' && peek() == '\n')
        next();
    ++m_lineNumber;
    // The caller's string changes only when a line was read whole.
    line = std::move(text);
    return true;
}

std::unique_ptr<TextFile> openTextFile(const std::string& path) {
    return std::make_unique<FileTextFile>(path);
}

} // namespace rotavist::platform
