// Whether a file or folder is still the one seen before, for the caches that keep what they
// made of it.
#pragma once

#include "rotavist/platform/events/file_state.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rotavist::platform {

// The one probe of the event loops and sheet watches, here for a file that exists.
using FileStamp = FileState;

// The stamp of what is at path (symbolic links followed), or nothing when it cannot be had.
std::optional<FileStamp> stampOf(const std::string& path);

// Whether a stamp can tell a later change: file systems keep times in coarse ticks (a few
// milliseconds, two seconds on FAT), so a file changed again within the tick of the stamp
// would keep it. A stamp whose modification lies less than kSettleTime back is not trusted.
inline constexpr std::int64_t kSettleTimeNs = 2'000'000'000;
bool settled(const FileStamp& stamp);

} // namespace rotavist::platform
