// What tells that a file or folder is still the one seen before without reading it: whether it
// exists, its identity (device and inode), size and change times, from one stat. File-change
// watches compare it between two looks; a file replaced by a rename, or one on another device,
// differs even when time and size agree.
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
    std::int64_t changedNs = 0; // the inode's change time: permissions, links, renames
    bool operator==(const FileState&) const = default;
};

// The state of the file the path names, following links; a path that cannot be looked at
// does not exist.
FileState fileStateOf(const std::string& path);

} // namespace rotavist::platform
