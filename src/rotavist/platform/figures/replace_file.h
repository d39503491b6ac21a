// Writing a file the user named without ever leaving half of it: the content goes to a
// temporary file beside it, is flushed to disk, and only then renamed over the old file.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace rotavist::platform {

// A temporary file beside `file` that becomes `file` on commit and is removed otherwise.
class ReplacementFile {
public:
    // Throws std::runtime_error naming file when no temporary can be made beside it, or when
    // it is a folder.
    explicit ReplacementFile(std::filesystem::path file);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    const std::filesystem::path& temporary() const { return m_temporary; }
    // Flushes the temporary to disk and renames it over the file. Throws std::runtime_error
    // naming the file; the old file then stays as it was.
    void commit();

private:
    std::filesystem::path m_file;
    std::filesystem::path m_temporary;
    bool m_committed = false;
};

// write fills the temporary file at the path it is given. On any failure (of write, of the
// disk, of the rename) the temporary is removed, the old file stays as it was and
// std::runtime_error names `file` and the reason.
void replaceFile(const std::filesystem::path& file,
                 const std::function<void(const std::filesystem::path&)>& write);

// replaceFile with the bytes of text.
void replaceFileWithText(const std::filesystem::path& file, std::string_view text);

} // namespace rotavist::platform
