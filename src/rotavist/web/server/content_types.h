// The content type an asset is served with, by its file name's ending.
#pragma once

#include <filesystem>
#include <string>

namespace rotavist::web {

// application/octet-stream for an ending not known.
std::string contentTypeOf(const std::filesystem::path& file);

} // namespace rotavist::web
