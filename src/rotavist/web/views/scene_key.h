// What a viewer looks at: a machine of a line, a shift key or an archived shift, a language.
// Viewers of the same key share one scene.
#pragma once

#include <compare>
#include <string>

namespace rotavist::web {

struct SceneKey {
    int line = 1;
    int machine = 1;
    int shift = 1;       // the shift key pressed; the archive key for an archived shift
    std::string archive; // the archived shift's DDMMYYSS, empty for a current one
    std::string language;

    auto operator<=>(const SceneKey&) const = default;
};

} // namespace rotavist::web
