// The archive picker's list as the control's shift selection offers it: the scene of the
// machine with its archive key pressed lists its entries (current shifts as their keys,
// archived ones newest first, each once, the unreadable with their reason).
#pragma once

#include "rotavist/web/views/web_scene.h"

#include <nlohmann/json.hpp>

namespace rotavist::web {

// {"title", "status", "entries": [{"label", "key", "archive", "date", "times", "unreadable"}],
// "texts", "direction"}. The scene is listed again first, so new archived shifts show.
nlohmann::json pickerEntries(WebScene& pickerScene);

} // namespace rotavist::web
