// A machine's tile on the overview, from the scene of its current shift: what the panel shows
// of it (designation, shift, total, summary, the eight rows with their bars' shares) and what
// the status band knows of its data.
#pragma once

#include "rotavist/web/views/web_scene.h"

#include <nlohmann/json.hpp>

namespace rotavist::web {

// {"machine", "designation", "shiftName", "total", "summary", "summaryCaption", "shares",
// "dataTime", "state", "reason"} (docs/serve.md).
nlohmann::json machineTile(WebScene& scene);

} // namespace rotavist::web
