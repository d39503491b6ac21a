/*
 * Finds a file's content type by searching a fixed table for its extension.
 */
#include "rotavist/web/server/content_types.h"

#include <array>
#include <string_view>
#include <utility>

namespace rotavist::web {

std::string contentTypeOf(const std::filesystem::path& file) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".gif", "image/gif"},
        {".bmp", "image/bmp"},
        {".ico", "image/x-icon"},
        {".ttf", "font/ttf"},
        {".woff2", "font/woff2"},
        {".txt", "text/plain; charset=utf-8"},
        {".map", "application/json; charset=utf-8"},
    }};
    // This is the last ending with its dot: "app.js.map" gives ".map". The comparison is
    // case-sensitive, so "LOGO.PNG" does not match ".png" and gets the generic binary type, as
    // does a name without an ending.
    const std::string ending = file.extension().string();
    for (const auto& [known, type] : kTypes)
        if (ending == known)
            return std::string(type);
    return "application/octet-stream";
}

} // namespace rotavist::web
