// The sequential INI reader on a layout file of the line's components folder. The input's
// first two lines name the section and the entry; the rest is the file.
#include "fuzz_line.h"

#include "rotavist/core/config/ini_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    static fuzz::FuzzLine line;
    std::string_view input = fuzz::asText(data, size);
    const std::string section(fuzz::takeUntil(input, '\n'));
    const std::string entry(fuzz::takeUntil(input, '\n'));
    fuzz::writeBytes(line.platform.componentsDir() / "Rotavist/Fuzz.ini", input);
    if (OpenIni(line.context, "Rotavist\\Fuzz.ini", FilePath::Resolve, IfMissing::Silent)) {
        (void)InputIniString(line.context, section, entry, IfMissing::Silent);
        (void)InputIniBoolean(line.context, section, entry, IfMissing::Silent);
        // A second look-up in the same open file, as the layout's readers make.
        (void)InputIniString(line.context, "Footer", "F1", IfMissing::Silent);
    }
    CloseIni(line.context);
    return 0;
}
