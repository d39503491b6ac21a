// The control's single-value look-ups through the line's profile functions, on a file on disk:
// LoadIniString, LoadIniInteger and the profile calls with small buffers.
#include "fuzz_line.h"

#include "rotavist/core/config/profile_lookups.h"

// Sections and keys come from fixed lists while only the file's bytes vary, so an input reaches a
// look-up when it spells such a name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    // Built on the first input and kept for the later ones; only Fuzz.ini is written anew each
    // time.
    static fuzz::FuzzLine line;
    rotavist::fuzz::writeBytes(line.platform.lineDir() / "drives/c/TalvorVRX/Fuzz.ini",
                               fuzz::asText(data, size));
    const std::string file = "C:\\TalvorVRX\\Fuzz.ini";
    for (const char* section : {"M01", "GENERAL", "Footer", ""}) {
        for (const char* key : {"Topic", "Archiv", "ArchivDir", "F1", ""}) {
            (void)LoadIniString(line.context, section, key, file, FilePath::AsGiven,
                                IfMissing::Silent);
            (void)LoadIniInteger(line.context, section, key, file, FilePath::AsGiven,
                                 IfMissing::Silent);
        }
    }
    auto& profile = line.platform.profileFunctions();
    char buffer[4];
    // The room told to the call never exceeds the four bytes of buffer. "default" has seven
    // characters, so an absent key also tries the cutting of a text that is too long.
    for (std::uint32_t room : {0u, 1u, 2u, 4u})
        (void)profile.GetPrivateProfileStringA("M01", "Topic", "default", buffer, room, file);
    (void)profile.GetPrivateProfileStringA({}, {}, "", buffer, sizeof buffer, file);
    return 0;
}
