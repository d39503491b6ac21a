// The control's single-value look-ups through the line's profile functions, on a file on disk:
// LoadIniString, LoadIniInteger and the profile calls with small buffers. The input's first two
// lines name the section and the key; the rest is the file.
#include "fuzz_line.h"

#include "rotavist/core/config/profile_lookups.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    static fuzz::FuzzLine line;
    std::string_view input = fuzz::asText(data, size);
    const std::string section(fuzz::takeUntil(input, '\n'));
    const std::string key(fuzz::takeUntil(input, '\n'));
    fuzz::writeBytes(line.platform.lineDir() / "drives/c/TalvorVRX/Fuzz.ini", input);
    const std::string file = "C:\\TalvorVRX\\Fuzz.ini";
    (void)LoadIniString(line.context, section, key, file, FilePath::AsGiven, IfMissing::Silent);
    (void)LoadIniInteger(line.context, section, key, file, FilePath::AsGiven, IfMissing::Silent);
    auto& profile = line.platform.profileFunctions();
    char buffer[4];
    for (std::uint32_t room : {0u, 1u, 4u})
        (void)profile.GetPrivateProfileStringA(section, key, "default", buffer, room, file);
    (void)profile.GetPrivateProfileStringA({}, {}, "", buffer, sizeof buffer, file);
    return 0;
}
