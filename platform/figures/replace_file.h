// Writing a file the user named without ever leaving half of it: the content goes to a
// temporary file beside it, is flushed to disk, and only then renamed over the old file.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace rotavist::platform {

// write fills the temporary file at the path it is given. On any failure (of write, of the
// disk, of the rename) the temporary is removed, the old file stays as it was and
// std::runtime_error names `file` and the reason.
void replaceFile(const std::filesystem::path& file,
                 const std::function<void(const std::filesystem::path&)>& write);

// replaceFile with the bytes of text.
void replaceFileWithText(const std::filesystem::path& file, std::string_view text);

} // namespace rotavist::platform
