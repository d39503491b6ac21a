// Writing a file the user named (`--out`) as a shell redirection or `sort -o` would. "-" is
// standard output. A link is followed to the file it names. A regular file, or a name that is not
// there yet, is only ever replaced by the whole content: a temporary beside it, flushed to disk
// and renamed over it, keeping the old file's mode. A device, FIFO or socket is written directly
// and never renamed over; a folder is refused.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace rotavist::platform {

// The --out that names standard output.
inline constexpr std::string_view kStandardOutput = "-";

// True for "-" while standard output is a terminal: no place for a binary file.
bool isTerminal(const std::filesystem::path& out);

class OutputFile {
public:
    // Throws std::runtime_error "cannot write 'out': why" when out is a folder or no temporary
    // can be made for it.
    explicit OutputFile(const std::filesystem::path& out);
    ~OutputFile(); // without commit the temporary is removed and out left as it was
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The file a writer fills: the temporary beside a regular file, or for a stream one in the
    // temporary folder whose bytes commit passes on.
    const std::filesystem::path& file() const;
    // Puts the content in place. Throws std::runtime_error naming out; a regular file then
    // stays as it was.
    void commit();

    struct Target;

private:
    std::unique_ptr<Target> m_target;
    std::filesystem::path m_temporary;
    bool m_committed = false;
};

// write fills the file at the path it is given. On any failure (of write, of the disk, of the
// rename) the temporary is removed, a regular out stays as it was and std::runtime_error names
// out and the reason.
void writeOutput(const std::filesystem::path& out,
                 const std::function<void(const std::filesystem::path&)>& write);

// writeOutput with the bytes of text; a stream gets them without a temporary.
void writeOutputText(const std::filesystem::path& out, std::string_view text);

} // namespace rotavist::platform
