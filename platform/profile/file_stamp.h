// What tells that a file or folder is still the one seen before without reading it: its
// identity (device and inode), size and change times, from one stat.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rotavist::platform {

struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0; // the inode's change time: permissions, links, renames

    bool operator==(const FileStamp&) const = default;
};

// The stamp of what is at path (symbolic links followed), or nothing when it cannot be had.
std::optional<FileStamp> stampOf(const std::string& path);

// Whether a stamp can tell a later change: file systems keep times in coarse ticks (a few
// milliseconds, two seconds on FAT), so a file changed again within the tick of the stamp
// would keep it. A stamp whose modification lies less than kSettleTime back is not trusted.
inline constexpr std::int64_t kSettleTimeNs = 2'000'000'000;
bool settled(const FileStamp& stamp);

} // namespace rotavist::platform
