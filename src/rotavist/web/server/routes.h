// What a request's target asks for: a page or an asset (served from the assets folder), a
// WebSocket feed or anything else the site answers.
#pragma once

#include <string>
#include <string_view>

namespace rotavist::web {

struct Route {
    enum class Kind { Page, Asset, WebSocket, Site, Malformed };
    Kind kind = Kind::Site;
    // For a page or an asset: the file's path under the assets folder.
    std::string file;
};

// The target as the request line has it, path and query.
Route routeOf(std::string_view target);

} // namespace rotavist::web
