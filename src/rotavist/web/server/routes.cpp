/*
 * Sorts a request target by its path alone, testing pages first, then assets, then feeds; what is
 * left goes to the site.
 */
#include "rotavist/web/server/routes.h"

#include "rotavist/web/server/asset_files.h"
#include "rotavist/web/views/percent_encoding.h"

#include <regex>

namespace rotavist::web {

namespace {

constexpr std::string_view kAssets = "/assets/";

} // namespace

Route routeOf(std::string_view target) {
    // Without a '?' find() gives npos, and substr() then takes the whole target.
    const std::string path(target.substr(0, target.find('?')));
    if (path.empty() || path.front() != '/')
        return {Route::Kind::Malformed, {}};
    // "/machine/M…" is machine M of line 1.
    static const std::regex machine(R"((/line/[0-9]{1,9})?/machine/[0-9]{1,9}/?)");
    // regex_match() needs the whole path to fit, so "/line/2/machine/7/trend" cannot match the
    // machine pattern.
    static const std::regex trend(R"((/line/[0-9]{1,9})?/machine/[0-9]{1,9}/trend/?)");
    if (path == "/")
        return {Route::Kind::Page, "pages/overview.html"};
    if (std::regex_match(path, machine))
        return {Route::Kind::Page, "pages/machine.html"};
    if (std::regex_match(path, trend))
        return {Route::Kind::Page, "pages/trend.html"};
    if (path.starts_with(kAssets)) {
        // Decoded before AssetFiles::find() checks it, so "%2e%2e" is judged as "..".
        auto file = percentDecoded(std::string_view(path).substr(kAssets.size()));
        if (!file)
            return {Route::Kind::Malformed, {}};
        return {Route::Kind::Asset, std::move(*file)};
    }
    if (path.starts_with("/ws/"))
        return {Route::Kind::WebSocket, {}};
    return {Route::Kind::Site, {}};
}

} // namespace rotavist::web
