// What the fuzz targets share: a scratch folder of the process for the parsers that read files,
// and a private copy of the sample line for those that need a whole line installation.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace rotavist::fuzz {

// Removed when the process ends normally; a crash leaves it for a look.
class Scratch {
public:
    // In memory where the system has a shared-memory file system: an input's files cost no
    // disk.
    Scratch() {
        std::error_code error;
        const std::filesystem::path memory = "/dev/shm";
        const auto base =
            std::filesystem::is_directory(memory, error) && ::access("/dev/shm", W_OK) == 0
                ? memory
                : std::filesystem::temp_directory_path();
        m_path = base / ("rotavist-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline Scratch& scratch() {
    static Scratch instance;
    return instance;
}

// A copy of the sample line in the scratch folder, made once per process.
inline const std::filesystem::path& sampleLine() {
    static const std::filesystem::path line = [] {
        const auto copy = scratch().path() / "line";
        std::filesystem::copy(ROTAVIST_SAMPLE_DIR, copy, std::filesystem::copy_options::recursive);
        std::filesystem::remove(copy / "errors.log");
        return copy;
    }();
    return line;
}

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits off the text before the first occurrence of separator (all of it when there is none).
inline std::string_view takeUntil(std::string_view& text, char separator) {
    const auto at = text.find(separator);
    const std::string_view head = text.substr(0, at);
    text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    return head;
}

} // namespace rotavist::fuzz
