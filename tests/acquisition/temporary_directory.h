// A directory of its own under the system's temporary directory, removed with its contents
// when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace rotavist::platform::test_files {

// Gives a test a freshly created directory whose lifetime is that of the object, plus a helper
// that puts text into a file byte for byte. Copying is deleted because two owners would each
// remove the same tree.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("rotavist_acquisition_" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryDirectory() {
        // The error_code overload reports failure without throwing, which a destructor must not do
        // during stack unwinding.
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

} // namespace rotavist::platform::test_files
