/*
 * Builds the JSON a page draws from what scene objects and the control surface say in describe().
 * For a footer, the key pictures are first replaced by the paths of the loaded files; then a walk
 * through the whole JSON turns picture paths into URLs through PictureLinks, or into null where a
 * path has none.
 */
#include "rotavist/web/views/scene_json.h"

#include "rotavist/platform/components/footer_component.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/platform/framework/picture_file.h"
#include "rotavist/web/views/percent_encoding.h"

namespace rotavist::web {
namespace {

// Every "picture" member of json, at any depth, as a URL or null.
void linkPictures(nlohmann::json& json, const PictureLinks& links) {
    if (json.is_array()) {
        for (auto& item : json)
            linkPictures(item, links);
        return;
    }
    if (!json.is_object())
        return;
    for (auto& [name, value] : json.items()) {
        // Only text is taken as a path. A "picture" that is null stays null, and one that is an
        // object or array is searched like any other member.
        if (name == "picture" && value.is_string()) {
            const std::string url = links.url(value.get<std::string>());
            value = url.empty() ? nlohmann::json(nullptr) : nlohmann::json(url);
        } else {
            linkPictures(value, links);
        }
    }
}

// The footer describes the name each key was given ("Standard\F_x.gif"); the panel paints the
// file that name loaded.
void footerPictures(const platform::Scene::Entry& entry, nlohmann::json& json) {
    const auto* host = dynamic_cast<const platform::ComponentHost*>(entry.object.get());
    const auto* footer =
        host ? dynamic_cast<const platform::FooterComponent*>(host->component().get()) : nullptr;
    if (footer == nullptr || !json.contains("keys") || !json["keys"].is_array())
        return;
    auto& keys = json["keys"];
    // Footer keys count from 1 and the JSON array from 0, so key 1 fills keys[0]. The loop ends at
    // the shorter of the two, and a key whose picture did not load gets null.
    for (int k = 1; k <= platform::FooterComponent::kKeys && k <= static_cast<int>(keys.size());
         ++k) {
        const auto* loaded =
            dynamic_cast<const platform::PictureFile*>(footer->key(k).loaded.get());
        keys[k - 1]["picture"] = loaded ? nlohmann::json(loaded->path()) : nlohmann::json(nullptr);
    }
}

} // namespace

std::string PictureLinks::url(const std::string& path) const {
    if (path.empty())
        return {};
    std::filesystem::path file(path);
    if (file.is_relative())
        file = lineDir / file;
    const auto relative = file.lexically_normal().lexically_relative(lineDir.lexically_normal());
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
        return {};
    std::string link = "/line/" + std::to_string(line) + "/pictures";
    // Each part is encoded by itself, so the slashes between folders stay separators.
    for (const auto& part : relative)
        link += "/" + encodedSegment(part.string());
    return link;
}

nlohmann::json describedObject(const platform::Scene::Entry& entry, const PictureLinks& links) {
    nlohmann::json json = entry.object->describe();
    // Has to run before linkPictures, because it writes file paths that still need to become URLs.
    footerPictures(entry, json);
    linkPictures(json, links);
    return json;
}

nlohmann::json describedControl(const platform::Scene& scene, const PictureLinks& links) {
    nlohmann::json json = scene.surface().describe();
    linkPictures(json, links);
    return json;
}

} // namespace rotavist::web
