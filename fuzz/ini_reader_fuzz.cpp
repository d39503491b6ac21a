// The sequential INI reader on a layout file of the line's components folder.
#include "fuzz_line.h"

#include "rotavist/core/config/ini_reader.h"

// Each input overwrites the same INI file, which is then queried as text and as Boolean for
// sixteen pairs of section and entry, empty names included.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    static fuzz::FuzzLine line;
    fuzz::writeBytes(line.platform.componentsDir() / "Rotavist/Fuzz.ini", fuzz::asText(data, size));
    if (OpenIni(line.context, "Rotavist\\Fuzz.ini", FilePath::Resolve, IfMissing::Silent)) {
        for (const char* section : {"Footer", "Machine1", "M01", ""})
            for (const char* entry : {"F1", "F9", "Topic", ""}) {
                (void)InputIniString(line.context, section, entry, IfMissing::Silent);
                (void)InputIniBoolean(line.context, section, entry, IfMissing::Silent);
            }
    }
    // Runs even when OpenIni returned false, because the static line carries its reader state into
    // the next input.
    CloseIni(line.context);
    return 0;
}
