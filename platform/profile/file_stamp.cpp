/*
 * Reads a file's identity, size and times with one stat call and folds each time into a single
 * nanosecond count, which settled() compares with the system clock.
 */
#include "rotavist/platform/profile/file_stamp.h"

#include <sys/stat.h>
#include <time.h>

namespace rotavist::platform {

namespace {

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size), nanoseconds(info.st_mtim),
                     nanoseconds(info.st_ctim)};
}

bool settled(const FileStamp& stamp) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // A modification time ahead of the clock gives a negative age and counts as unsettled, as does
    // an age of 1.5 s; exactly 2 s passes.
    return nanoseconds(now) - stamp.modifiedNs >= kSettleTimeNs;
}

} // namespace rotavist::platform
