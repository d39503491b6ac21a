// GetPrivateProfileStringA and GetPrivateProfileIntA as Windows has them, reading profile
// files of a line's drive tree. Each call reads the file afresh, so an edited file is seen.
#pragma once

#include "rotavist/core/outside/profile_functions.h"
#include "rotavist/platform/profile/drive_map.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rotavist::platform {

class WindowsProfile : public ProfileFunctions {
public:
    // Larger files are treated as missing rather than read into memory.
    static constexpr std::uintmax_t kMaxFileSize = 16u * 1024u * 1024u;

    // file arguments are Windows paths mapped through drives. An absolute path on disk that
    // lies below one of nativeRoots is read as it is, so that what the path resolver returns
    // can be looked up too.
    explicit WindowsProfile(DriveMap drives, std::vector<std::filesystem::path> nativeRoots = {});

    // A missing, unreadable or oversized file counts as a missing entry. Throws Failure 76 for
    // a file name that cannot be mapped: unlike Windows, which looks a bare name up in its own
    // directory, a line has no such directory, and a silent default would hide the mistake.
    std::uint32_t GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                           std::string_view defaultValue, char* buffer,
                                           std::uint32_t size, std::string_view file) override;
    // The same file rules as the string reader.
    std::uint32_t GetPrivateProfileIntA(std::string_view section, std::string_view key,
                                        std::int32_t defaultValue, std::string_view file) override;

private:
    std::filesystem::path pathOnDisk(std::string_view file) const;
    // The file's text, or nothing when it cannot be read.
    std::optional<std::string> readText(std::string_view file) const;

    DriveMap m_drives;
    std::vector<std::filesystem::path> m_nativeRoots;
};

} // namespace rotavist::platform
