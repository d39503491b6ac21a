/*
 * Takes one stat snapshot of a path so that two looks at a file can be compared for equality.
 */
#include "rotavist/platform/events/file_state.h"

#include <sys/stat.h>

namespace rotavist::platform {

FileState fileStateOf(const std::string& path) {
    struct stat info {};
    // Any failure, not just a missing file, gives the default state, so two failed looks compare
    // equal.
    if (::stat(path.c_str(), &info) != 0)
        return {};
    FileState state;
    state.exists = true;
    state.modifiedNs =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    state.size = static_cast<std::int64_t>(info.st_size);
    state.inode = static_cast<std::uint64_t>(info.st_ino);
    state.device = static_cast<std::uint64_t>(info.st_dev);
    state.changedNs =
        static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    return state;
}

} // namespace rotavist::platform
