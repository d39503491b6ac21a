// The web pages, scripts and styles `rotavist serve` serves: share/rotavist/web beside an
// installed command, or the link to the sources' web/ beside the command in its build tree.
#pragma once

#include <filesystem>

namespace rotavist::app {

// Throws platform::LineError naming the folders looked in when neither exists.
std::filesystem::path webAssetsDir();

} // namespace rotavist::app
