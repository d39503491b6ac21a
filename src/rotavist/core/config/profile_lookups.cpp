#include "rotavist/core/config/profile_lookups.h"

#include "rotavist/core/services/procedure.h"

#include <algorithm>

namespace rotavist {

namespace {

constexpr std::uint32_t kBufferSize = 255;

std::string notFoundMessage(const std::string& section, const std::string& entry,
                            const std::string& file) {
    return "File '" + file + "' or Section [" + section + "] or Entry '" + entry + "' not found";
}

// The low 16 bits read as a signed 16-bit integer.
std::int16_t lowWord(std::uint32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

} // namespace

std::int16_t LoadIniInteger(ModuleContext& context, const std::string& section,
                            const std::string& entry, const std::string& file, FilePath filePath,
                            IfMissing ifMissing) {
    const bool resolve = filePath == FilePath::Resolve;
    const bool showMessage = ifMissing == IfMissing::ShowMessage;
    std::int16_t value = 0;
    Procedure p(context, "LoadIniInteger");

    if (resolve) {
        p([&] { context.pathResolver(); });
        p([&] {
            const std::string path = context.pathResolver().ResolvePath(file);
            const std::int16_t read =
                lowWord(context.platform().profileFunctions().GetPrivateProfileIntA(section, entry,
                                                                                    -1, path));
            value = read;
        });
    } else {
        p([&] {
            const std::int16_t read =
                lowWord(context.platform().profileFunctions().GetPrivateProfileIntA(section, entry,
                                                                                    -1, file));
            value = read;
        });
    }
    if (value == -1 && showMessage)
        p([&] { context.platform().messageBox(notFoundMessage(section, entry, file)); });
    return value;
}

std::string LoadIniString(ModuleContext& context, const std::string& section,
                          const std::string& entry, const std::string& file, FilePath filePath,
                          IfMissing ifMissing) {
    const bool resolve = filePath == FilePath::Resolve;
    const bool showMessage = ifMissing == IfMissing::ShowMessage;
    std::string result;
    std::string buffer;
    std::string defaultValue;
    std::uint32_t count = 0;
    Procedure p(context, "LoadIniString");

    p([&] { buffer.assign(kBufferSize, '\0'); });
    p([&] { defaultValue.assign(buffer.size(), ' '); });
    if (resolve) {
        p([&] { context.pathResolver(); });
        p([&] {
            const std::string path = context.pathResolver().ResolvePath(file);
            const std::uint32_t copied =
                context.platform().profileFunctions().GetPrivateProfileStringA(
                    section, entry, defaultValue, buffer.data(),
                    static_cast<std::uint32_t>(buffer.size()), path);
            count = copied;
        });
    } else {
        p([&] {
            const std::uint32_t copied =
                context.platform().profileFunctions().GetPrivateProfileStringA(
                    section, entry, defaultValue, buffer.data(),
                    static_cast<std::uint32_t>(buffer.size()), file);
            count = copied;
        });
    }
    if (count == 0 && showMessage)
        p([&] { context.platform().messageBox(notFoundMessage(section, entry, file)); });
    p([&] {
        const std::string value = buffer.substr(0, std::min<std::size_t>(count, buffer.size()));
        result = value;
    });
    return result;
}

} // namespace rotavist
