// The sequential INI reader on a layout file of the line's components folder.
#include "fuzz_support.h"

#include "rotavist/core/services/module_context.h"
#include "rotavist/core/config/ini_reader.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_platform.h"

namespace {

struct Line {
    rotavist::platform::HeadlessEventLoop loop;
    rotavist::platform::LinePlatform platform{rotavist::fuzz::sampleLine(), loop};
    rotavist::ModuleContext component{platform};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    static Line line;
    fuzz::writeBytes(line.platform.componentsDir() / "Rotavist/Fuzz.ini", fuzz::asText(data, size));
    if (OpenIni(line.component, "Rotavist\\Fuzz.ini", FilePath::Resolve, IfMissing::Silent)) {
        for (const char* section : {"Footer", "Machine1", "M01", ""})
            for (const char* entry : {"F1", "F9", "Topic", ""}) {
                (void)InputIniString(line.component, section, entry, IfMissing::Silent);
                (void)InputIniBoolean(line.component, section, entry, IfMissing::Silent);
            }
    }
    CloseIni(line.component);
    return 0;
}
