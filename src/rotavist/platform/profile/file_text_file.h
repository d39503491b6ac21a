// A text file on disk read line by line, bytes passed through unchanged (the control's texts
// are 8-bit). Lines end at CR, CR LF, or LF alone, since files edited on Linux use that.
#pragma once

#include "rotavist/core/outside/text_file.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace rotavist::platform {

class FileTextFile : public TextFile {
public:
    // A longer line is refused rather than held in memory.
    static constexpr std::size_t kMaxLineLength = 1024 * 1024;

    // Throws Failure 53 "File not found" when the path is no readable file.
    explicit FileTextFile(const std::filesystem::path& path);
    ~FileTextFile() override;
    FileTextFile(const FileTextFile&) = delete;
    FileTextFile& operator=(const FileTextFile&) = delete;

    // The last line is read also without a terminator; a terminator at the very end adds no
    // empty line. Throws Failure 57 when reading fails and Failure 7 for a line longer than
    // kMaxLineLength.
    bool readLine(std::string& line) override;

private:
    // The next byte, or -1 at the end; throws Failure 57 when reading fails.
    int next();
    int peek();

    std::filesystem::path m_path;
    // stdio rather than a stream: a stream reports a failing read as the end of the file.
    std::FILE* m_file = nullptr;
    std::array<char, 64 * 1024> m_buffer{};
    std::size_t m_position = 0;
    std::size_t m_filled = 0;
    std::size_t m_lineNumber = 0;
};

// The factory the platform services hand out; the same failures.
std::unique_ptr<TextFile> openTextFile(const std::string& path);

} // namespace rotavist::platform
