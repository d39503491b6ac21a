/*
 * Finds the folder of web pages from where the running executable lies, so neither the current
 * directory nor PATH matters; the first of two candidates that is a directory wins, and finding
 * none throws.
 */
#include "web_assets.h"

#include "rotavist/platform/line/line_platform.h"

#include <system_error>

namespace rotavist::app {

std::filesystem::path webAssetsDir() {
    std::error_code error;
    const auto command = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw platform::LineError("cannot find the rotavist command itself: " + error.message());
    const auto folder = command.parent_path();
    const std::filesystem::path places[] = {(folder / ROTAVIST_WEB_FROM_COMMAND).lexically_normal(),
                                            folder / "web"};
    // Passing the error code keeps is_directory from throwing, so a missing candidate just moves
    // the search on.
    for (const auto& place : places)
        if (std::filesystem::is_directory(place, error))
            return place;
    throw platform::LineError("the web pages are not installed (neither '" + places[0].string() +
                              "' nor '" + places[1].string() + "' has them)");
}

} // namespace rotavist::app
