// A line's pictures for the pages: BMP and GIF files below the line's folder, never anything
// outside it (no "..", no absolute path, no link that leads out).
#pragma once

#include "rotavist/web/views/site.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rotavist::web {

// A picture larger than this is refused (the panel's are a few hundred kilobytes).
inline constexpr std::uintmax_t kMaxPictureBytes = 32 * 1024 * 1024;

// The picture at the path's segments below the line's folder; 404 for anything else.
Reply linePicture(const std::filesystem::path& lineDir, const std::vector<std::string>& segments);

} // namespace rotavist::web
