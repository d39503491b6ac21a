// A whole line installation for the fuzz targets that go through the control's own readers:
// the sample's copy on a headless platform with the control's shared context.
#pragma once

#include "fuzz_support.h"

#include "rotavist/core/services/module_context.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_platform.h"

namespace rotavist::fuzz {

struct FuzzLine {
    platform::HeadlessEventLoop loop;
    platform::LinePlatform platform{sampleLine(), loop};
    ModuleContext context{platform};
};

} // namespace rotavist::fuzz
