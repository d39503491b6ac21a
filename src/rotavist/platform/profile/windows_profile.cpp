/*
 * Looks up values in profile files for callers that use the Windows call forms. Each lookup finds
 * the path on disk, reads and decodes the whole file, searches it, and then copies the text into
 * the caller's buffer or parses a number. A file that cannot be read leads to the default, while a
 * name the drive map refuses makes the call throw. No file text is kept between calls.
 */
#include "rotavist/platform/profile/windows_profile.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/profile/profile_text.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace rotavist::platform {

namespace {

// GetPrivateProfileInt reads the value into a 30-character buffer, so only this much of it is
// ever parsed.
constexpr std::size_t kIntegerTextLength = 29;

bool isBelow(const std::filesystem::path& path, const std::filesystem::path& root) {
    const auto normalRoot = root.lexically_normal();
    // Works on the text alone, so links are not followed. With root /data, /data/x/../a.ini gives
    // a.ini and passes; /data/../b.ini gives ../b.ini and fails.
    const auto relative = path.lexically_normal().lexically_relative(normalRoot);
    return !relative.empty() && *relative.begin() != "..";
}

bool hasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F;
    });
}

} // namespace

WindowsProfile::WindowsProfile(DriveMap drives, std::vector<std::filesystem::path> nativeRoots)
    : m_drives(std::move(drives)), m_nativeRoots(std::move(nativeRoots)) {}

std::filesystem::path WindowsProfile::pathOnDisk(std::string_view file) const {
    if (!file.empty() && file.front() == '/' && !hasControlCharacter(file)) {
        const std::filesystem::path native(file);
        for (const auto& root : m_nativeRoots) {
            if (isBelow(native, root))
                return native.lexically_normal();
        }
    }
    return m_drives.map(file);
}

std::optional<std::string> WindowsProfile::readText(std::string_view file) const {
    const std::filesystem::path path = pathOnDisk(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileSize)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The file may have grown since its size was taken, so the limit is tested again.
    if (in.bad() || bytes.size() > kMaxFileSize)
        return std::nullopt;
    return decodeProfileBytes(std::move(bytes));
}

std::uint32_t WindowsProfile::GetPrivateProfileStringA(std::string_view section,
                                                       std::string_view key,
                                                       std::string_view defaultValue, char* buffer,
                                                       std::uint32_t size, std::string_view file) {
    // Must outlive value, which points into it.
    const std::optional<std::string> text = readText(file);
    std::optional<std::string_view> value;
    if (text)
        value = findProfileValue(*text, section, key);
    // An entry that is present but empty gives an empty text, not the default.
    const std::string_view result = value ? *value : profileDefault(defaultValue);
    if (size == 0 || buffer == nullptr)
        return 0;
    // One byte is left for the final zero: size 4 and 12345 give 123 and a return of 3. The test
    // above keeps size - 1 from wrapping.
    const std::size_t count = std::min<std::size_t>(result.size(), size - 1);
    std::memcpy(buffer, result.data(), count);
    buffer[count] = '\0';
    return static_cast<std::uint32_t>(count);
}

std::uint32_t WindowsProfile::GetPrivateProfileIntA(std::string_view section, std::string_view key,
                                                    std::int32_t defaultValue,
                                                    std::string_view file) {
    const std::optional<std::string> text = readText(file);
    std::optional<std::string_view> value;
    if (text)
        value = findProfileValue(*text, section, key);
    // Here an empty value does give the default, unlike in the string reader.
    if (!value || value->empty())
        return static_cast<std::uint32_t>(defaultValue);
    // The cut comes after the quotes are gone, so they do not use up any of the 29 characters.
    return parseProfileInteger(value->substr(0, kIntegerTextLength));
}

} // namespace rotavist::platform
