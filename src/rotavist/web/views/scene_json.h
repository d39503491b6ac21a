// The scene's objects as a page draws them: every picture a URL of the line's pictures, the
// footer keys' pictures the files they loaded (as the panel paints them), and no path outside
// the line.
#pragma once

#include "rotavist/platform/framework/scene.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace rotavist::web {

struct PictureLinks {
    int line = 1;
    std::filesystem::path lineDir;

    // "/line/L/pictures/<path>" of a file below the line's folder, empty for any other path.
    std::string url(const std::string& path) const;
};

nlohmann::json describedObject(const platform::Scene::Entry& entry, const PictureLinks& links);
nlohmann::json describedControl(const platform::Scene& scene, const PictureLinks& links);

} // namespace rotavist::web
