// What a file-change watch compares between two looks at a path: whether it exists, its
// modification time, size and identity. A file replaced by a rename, or one on another
// device, differs even when time and size agree.
#pragma once

#include <cstdint>
#include <string>

namespace rotavist::platform {

struct FileState {
    bool exists = false;
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    bool operator==(const FileState&) const = default;
};

// The state of the file the path names, following links; a path that cannot be looked at
// does not exist.
FileState fileStateOf(const std::string& path);

} // namespace rotavist::platform
