// A folder of its own under the system's temporary directory, removed with its contents when
// the test ends, and the whole-file writes and reads tests make in it.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace rotavist::testing {

class TemporaryDirectory {
public:
    // Made at once; the stem starts the folder's name, so a stray one tells whose it was.
    explicit TemporaryDirectory(const std::string& stem = "rotavist_test_") {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 (stem + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's lines without their LF ends.
inline std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Written to a temporary file and renamed over the old one, as the data logger does.
inline void replaceFile(const std::filesystem::path& path, const std::string& text) {
    const auto temporary = path.string() + ".tmp";
    writeFile(temporary, text);
    std::filesystem::rename(temporary, path);
}

// Gives the folder or file and everything below it a modification time an hour back, as files
// deployed long ago have; stamps of files changed only just now are not trusted.
inline void backdate(const std::filesystem::path& path) {
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    if (std::filesystem::is_directory(path))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
            std::filesystem::last_write_time(entry.path(), past);
    std::filesystem::last_write_time(path, past);
}

} // namespace rotavist::testing
