// What a client chooses in a request to the web server: the target (routed, an asset path
// percent-decoded), an Authorization header and, as an administrator writes it, the users file.
// Nothing crashes, and an asset path that is taken never leaves its folder.
#include "fuzz_support.h"

#include "rotavist/web/server/asset_files.h"
#include "rotavist/web/server/routes.h"
#include "rotavist/web/server/sign_in.h"
#include "rotavist/web/server/users_file.h"
#include "rotavist/web/views/percent_encoding.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist::web;
    const std::string text(rotavist::fuzz::asText(data, size));
    const Route route = routeOf(text);
    if (route.kind == Route::Kind::Asset || route.kind == Route::Kind::Page)
        if (route.file.find('\0') != std::string::npos)
            std::abort();
    (void)percentDecoded(text);
    if (const auto credential = basicCredential(text))
        if (credential->name.find(':') != std::string::npos)
            std::abort(); // the name ends at the first colon
    try {
        (void)UsersFile::parse(text, "fuzz");
    } catch (const UsersFileError&) {
    }
    // A path that leaves the folder (or names nothing) is never served.
    static const AssetFiles assets(ROTAVIST_SAMPLE_DIR "/languages");
    if (route.kind == Route::Kind::Asset) {
        const std::string& file = route.file;
        const bool climbs = file == ".." || file.starts_with("../") || file.ends_with("/..") ||
                            file.find("/../") != std::string::npos || file.starts_with("/");
        if (climbs && assets.find(file))
            std::abort();
    }
    return 0;
}
