// Windows paths of a line (`C:\TalvorVRX\Kavrin.ini`) mapped onto the line's drive tree on
// disk (`<drives>/c/TalvorVRX/Kavrin.ini`), each component found without regard to case.
#pragma once

#include <filesystem>
#include <string_view>

namespace rotavist::platform {

class DriveMap {
public:
    // drivesDir holds one folder per drive letter, in lower case ("c", "d").
    explicit DriveMap(std::filesystem::path drivesDir) : m_drivesDir(std::move(drivesDir)) {}
    // The drive tree of a line installation: <lineDir>/drives.
    static DriveMap forLine(const std::filesystem::path& lineDir) {
        return DriveMap(lineDir / "drives");
    }

    const std::filesystem::path& drivesDir() const { return m_drivesDir; }

    // The path on disk for a full Windows path ("C:\x\y", `/` separates too). A path that does
    // not exist keeps its spelling from the first missing component on. Throws Failure 76
    // naming the path for one without a drive letter, a network path, a ".." or a link that
    // leads out of the drive's root, or characters Windows does not allow in a name.
    std::filesystem::path map(std::string_view windowsPath) const;

private:
    std::filesystem::path m_drivesDir;
};

} // namespace rotavist::platform
