/*
 * Takes the stamp of an existing file and judges by the wall clock whether it is old enough to
 * rely on.
 */
#include "rotavist/platform/profile/file_stamp.h"

#include <time.h>

namespace rotavist::platform {

namespace {

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

std::optional<FileStamp> stampOf(const std::string& path) {
    FileState state = fileStateOf(path);
    if (!state.exists)
        return std::nullopt;
    return state;
}

bool settled(const FileStamp& stamp) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // A modification time ahead of the clock gives a negative difference and counts as unsettled.
    return nanoseconds(now) - stamp.modifiedNs >= kSettleTimeNs;
}

} // namespace rotavist::platform
