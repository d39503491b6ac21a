// A private copy of the bundled sample line in a temporary folder, removed afterwards, so a
// test may write sheets, logs and variables without touching the repository.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace rotavist::testing {

class TempLine {
public:
    TempLine() {
        std::random_device random;
        m_dir = std::filesystem::temp_directory_path() /
                ("rotavist-line-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::copy(ROTAVIST_SAMPLE_DIR, m_dir, std::filesystem::copy_options::recursive);
        std::filesystem::remove(m_dir / "errors.log");
    }
    ~TempLine() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    TempLine(const TempLine&) = delete;
    TempLine& operator=(const TempLine&) = delete;

    const std::filesystem::path& dir() const { return m_dir; }

    void write(const std::filesystem::path& relative, const std::string& content) const {
        std::ofstream out(m_dir / relative, std::ios::binary | std::ios::trunc);
        out << content;
    }
    std::string read(const std::filesystem::path& relative) const {
        std::ifstream in(m_dir / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path m_dir;
};

} // namespace rotavist::testing
