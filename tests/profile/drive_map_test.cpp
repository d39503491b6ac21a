/*
 * Checks how DriveMap turns a full Windows path into a path below a folder that has one subfolder
 * per drive letter. One table lists paths with the file they must reach, another lists paths that
 * are refused with the exact message. The last test builds its own tree with symbolic links, to
 * show where a link may lead.
 */
#include "rotavist/platform/profile/drive_map.h"

#include "path_tables.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using rotavist::testing::expectMapped;
using rotavist::testing::expectRefused;
using rotavist::testing::MappedName;
using rotavist::testing::RefusedName;

const std::filesystem::path kDrives =
    std::filesystem::path(ROTAVIST_TEST_DATA_DIR) / "profile" / "drives";

TEST(DriveMap, MapsOntoTheDriveTreeMatchingCaseAsWindows) {
    // The drive letter becomes a lower-case folder, and existing components take their spelling on
    // disk. From the first missing component on, the given spelling stays:
    // "C:\NewDir\talvorvrx\x.ini" keeps its small "talvorvrx", although a TalvorVRX exists
    // directly below c.
    const std::vector<MappedName> rows = {
        {"C:\\TalvorVRX\\Kavrin.ini", kDrives / "c/TalvorVRX/Kavrin.ini"},
        {"c:/talvorvrx/KAVRIN.INI", kDrives / "c/TalvorVRX/Kavrin.ini"},
        {"C:\\TALVORVRX/kavrin.ini", kDrives / "c/TalvorVRX/Kavrin.ini"},
        {"D:\\archiv\\vrx\\vrx1_1.CSV", kDrives / "d/Archiv/VRX/VRX1_1.csv"},
        {"C:\\\\TalvorVRX\\\\Kavrin.ini", kDrives / "c/TalvorVRX/Kavrin.ini"},
        {"C:\\.\\Profile\\..\\TalvorVRX\\Kavrin.ini", kDrives / "c/TalvorVRX/Kavrin.ini"},
        {"C:\\talvorvrx\\Missing\\X.ini", kDrives / "c/TalvorVRX/Missing/X.ini"},
        {"C:\\NewDir\\talvorvrx\\x.ini", kDrives / "c/NewDir/talvorvrx/x.ini"},
        {"E:\\Data\\x.ini", kDrives / "e/Data/x.ini"},
        {"C:\\", kDrives / "c"},
    };
    const DriveMap drives(kDrives);
    expectMapped(rows, [&](const std::string& windowsPath) { return drives.map(windowsPath); });
}

TEST(DriveMap, ForLineUsesItsDrivesFolder) {
    // Looks at the composed path alone, so "/line" need not exist.
    EXPECT_EQ(DriveMap::forLine("/line").drivesDir(), std::filesystem::path("/line/drives"));
}

TEST(DriveMap, RefusesPathsItCannotMap) {
    // A path needs a letter, a colon and a slash: "C:" and "C:Kavrin.ini" fail for want of the
    // slash, "1:\x" for want of a letter. Two leading slashes of either kind mean a network path,
    // even in the "\\?\C:\" form. The row with the NUL passes its length of 6, as the string would
    // otherwise end after "a"; the message shows that byte as \x00.
    const std::vector<RefusedName> rows = {
        {"Kavrin.ini", "Path not found: 'Kavrin.ini' is not a full path with a drive letter"},
        {"TalvorVRX\\Kavrin.ini",
         "Path not found: 'TalvorVRX\\Kavrin.ini' is not a full path with a drive letter"},
        {"", "Path not found: '' is not a full path with a drive letter"},
        {"C:Kavrin.ini", "Path not found: 'C:Kavrin.ini' is not a full path with a drive letter"},
        {"C:", "Path not found: 'C:' is not a full path with a drive letter"},
        {"1:\\x", "Path not found: '1:\\x' is not a full path with a drive letter"},
        {"/etc/passwd", "Path not found: '/etc/passwd' is not a full path with a drive letter"},
        {"\\TalvorVRX\\Kavrin.ini",
         "Path not found: '\\TalvorVRX\\Kavrin.ini' is not a full path with a drive letter"},
        {"\\\\server\\share\\x.ini",
         "Path not found: '\\\\server\\share\\x.ini' is a network path"},
        {"//server/share", "Path not found: '//server/share' is a network path"},
        {"\\\\?\\C:\\x.ini", "Path not found: '\\\\?\\C:\\x.ini' is a network path"},
        {"C:\\..\\x.ini", "Path not found: 'C:\\..\\x.ini' leaves the root of its drive"},
        {"C:\\a\\..\\..\\c\\x",
         "Path not found: 'C:\\a\\..\\..\\c\\x' leaves the root of its drive"},
        {"C:\\a\\x?.ini",
         "Path not found: 'C:\\a\\x?.ini' contains a character not allowed in a file name"},
        {"C:\\a\\x.ini:stream",
         "Path not found: 'C:\\a\\x.ini:stream' contains a character not allowed in a file name"},
        {std::string("C:\\a\0b", 6),
         "Path not found: 'C:\\a\\x00b' contains a character not allowed in a file name"},
    };
    const DriveMap drives(kDrives);
    expectRefused(rows, [&](const std::string& windowsPath) { return drives.map(windowsPath); });
}

// drives/c/in -> c/TalvorVRX stays on its drive; drives/c/out -> outside leaves it; the drive
// d is itself a link to another disk, as an archive drive often is.
TEST(DriveMap, FollowsLinksOnlyWhileTheyStayOnTheirDrive) {
    testing::TemporaryDirectory root;
    const auto drives = root.path() / "drives";
    const auto outside = root.path() / "outside";
    const auto archive = root.path() / "archive";
    // These folders come first because the links and the file below are created inside them.
    for (const auto& folder : {drives / "c/TalvorVRX", outside, archive / "VRX"})
        std::filesystem::create_directories(folder);
    testing::writeFile(outside / "secret.ini", "[a]\nb=1\n");
    // A relative target is resolved from the folder that holds the link, so this one means
    // c/TalvorVRX.
    std::filesystem::create_directory_symlink("TalvorVRX", drives / "c/in");
    std::filesystem::create_directory_symlink(outside, drives / "c/out");
    // Here the last component is itself the link, which shows that the file is checked as well as
    // the folders on the way to it.
    std::filesystem::create_symlink(outside / "secret.ini", drives / "c/TalvorVRX/Kavrin.ini");
    // A drive's own folder may lead elsewhere. Its target then counts as the root of that drive,
    // so D:\VRX is accepted although archive lies outside drives.
    std::filesystem::create_directory_symlink(archive, drives / "d");

    const DriveMap map(drives);
    // The result keeps the link's name, c/in/x.ini, and is not rewritten to c/TalvorVRX/x.ini. The
    // files named here do not exist, which is no reason to refuse them.
    expectMapped({{"C:\\in\\x.ini", drives / "c/in/x.ini"},
                  {"D:\\VRX\\dM1_261224_01.csv", drives / "d/VRX/dM1_261224_01.csv"},
                  {"D:\\", drives / "d"}},
                 [&](const std::string& path) { return map.map(path); });
    // Leaving through a link gives the same message as leaving with "..". The second row shows
    // that "OUT" is matched to the link "out" before the check, and that missing names behind the
    // link do not hide where it leads.
    expectRefused({{"C:\\out\\secret.ini",
                    "Path not found: 'C:\\out\\secret.ini' leaves the root of its drive"},
                   {"C:\\OUT\\missing\\x.ini",
                    "Path not found: 'C:\\OUT\\missing\\x.ini' leaves the root of its drive"},
                   {"C:\\TalvorVRX\\Kavrin.ini",
                    "Path not found: 'C:\\TalvorVRX\\Kavrin.ini' leaves the root of its drive"}},
                  [&](const std::string& path) { return map.map(path); });
}

} // namespace
} // namespace rotavist::platform
