/*
 * Checks how LinePathResolver turns a Windows-style relative name into a path below the components
 * folder. Unlike the drive map, it refuses full paths with a drive letter. The tables pair names
 * with the path or the exact message expected, and the last test uses symbolic links to show that
 * a name is judged by where it really leads.
 */
#include "rotavist/platform/profile/line_path_resolver.h"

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

const std::filesystem::path kComponents =
    std::filesystem::path(ROTAVIST_TEST_DATA_DIR) / "profile" / "components";

TEST(LinePathResolver, ResolvesBelowTheComponentsFolderMatchingCase) {
    // Folders and files that exist take their spelling on disk, so "standard" becomes "Standard".
    // A missing file is still resolved, and below the missing NewFolder "rotavist" keeps its small
    // letter although a Rotavist exists higher up.
    const std::vector<MappedName> rows = {
        {"Rotavist\\Rotavist.ini", kComponents / "Rotavist/Rotavist.ini"},
        {"rotavist\\ROTAVIST.INI", kComponents / "Rotavist/Rotavist.ini"},
        {"standard\\empty_1024.gif", kComponents / "Standard/empty_1024.gif"},
        {"Standard/EMPTY_1024.GIF", kComponents / "Standard/empty_1024.gif"},
        {"Standard\\missing_800.gif", kComponents / "Standard/missing_800.gif"},
        {"NewFolder\\rotavist\\x.gif", kComponents / "NewFolder/rotavist/x.gif"},
        {"Rotavist\\..\\standard\\.\\empty_1024.gif", kComponents / "Standard/empty_1024.gif"},
        {"Rotavist\\\\Rotavist.ini", kComponents / "Rotavist/Rotavist.ini"},
        {"Rotavist_H_1280.bmp", kComponents / "Rotavist_H_1280.bmp"},
    };
    LinePathResolver resolver(kComponents);
    expectMapped(rows, [&](const std::string& name) { return resolver.ResolvePath(name); });
}

TEST(LinePathResolver, RefusesNamesThatLeaveTheComponentsFolder) {
    // A leading slash or a drive letter counts as leaving the folder, even in "c:x.gif", while the
    // colon in "x.gif:stream" is a bad character. "Rotavist\.." does not leave but ends at the
    // folder itself, so it names no file. Control characters appear in the message as hex, a tab
    // as \x09.
    const std::vector<RefusedName> rows = {
        {"..\\..\\x.gif", "Path '..\\..\\x.gif' leaves the components folder"},
        {"..", "Path '..' leaves the components folder"},
        {"Rotavist\\..\\..\\x.gif", "Path 'Rotavist\\..\\..\\x.gif' leaves the components folder"},
        {"/etc/passwd", "Path '/etc/passwd' leaves the components folder"},
        {"\\Windows\\x.ini", "Path '\\Windows\\x.ini' leaves the components folder"},
        {"\\\\server\\x.ini", "Path '\\\\server\\x.ini' leaves the components folder"},
        {"C:\\x", "Path 'C:\\x' leaves the components folder"},
        {"c:x.gif", "Path 'c:x.gif' leaves the components folder"},
        {"", "Path '' names no file"},
        {".", "Path '.' names no file"},
        {"Rotavist\\..", "Path 'Rotavist\\..' names no file"},
        {"a\tb.gif", "Path 'a\\x09b.gif' contains a character not allowed in a file name"},
        {std::string("a\0b", 3), "Path 'a\\x00b' contains a character not allowed in a file name"},
        {"x.gif:stream", "Path 'x.gif:stream' contains a character not allowed in a file name"},
        {"a|b", "Path 'a|b' contains a character not allowed in a file name"},
        {"*.gif", "Path '*.gif' contains a character not allowed in a file name"},
    };
    LinePathResolver resolver(kComponents);
    expectRefused(rows, [&](const std::string& name) { return resolver.ResolvePath(name); });
}

TEST(LinePathResolver, FollowsLinksOnlyWhileTheyStayInTheComponentsFolder) {
    testing::TemporaryDirectory root;
    const auto line = root.path() / "line";
    const auto outside = root.path() / "outside";
    std::filesystem::create_directories(line / "Standard");
    std::filesystem::create_directories(outside);
    testing::writeFile(outside / "x.gif", "GIF89a");
    std::filesystem::create_directory_symlink(outside, line / "Standard/out");
    // Relative targets start from Standard, where the link lies: ".." is the line folder and stays
    // inside, while "../.." in the next link is the folder above it and leads out.
    std::filesystem::create_directory_symlink("..", line / "Standard/up");
    std::filesystem::create_directory_symlink("../..", line / "Standard/parent");
    std::filesystem::create_symlink(outside / "x.gif", line / "Standard/y.gif");
    // The components folder itself may be a link, e.g. to a shared installation.
    std::filesystem::create_directory_symlink(line, root.path() / "components");

    // The resolver gets the link and not its target. Links inside must therefore be compared with
    // the folder that components really leads to, or even names that stay within it would seem to
    // leave.
    LinePathResolver resolver(root.path() / "components");
    const auto resolve = [&](const std::string& name) { return resolver.ResolvePath(name); };
    // The name goes up to the line folder and down into Standard again, so it stays inside. The
    // result still shows the way as written, through components and up, and x.gif need not exist
    // there.
    expectMapped(
        {{"Standard\\up\\Standard\\x.gif", root.path() / "components/Standard/up/Standard/x.gif"}},
        resolve);
    // Covers a linked folder, the same folder in another case, a link that is itself the file, and
    // a link that climbs too far: parent leads to the root, from where outside can be reached
    // without any ".." in the name.
    expectRefused(
        {{"Standard\\out\\x.gif", "Path 'Standard\\out\\x.gif' leaves the components folder"},
         {"standard\\OUT\\x.gif", "Path 'standard\\OUT\\x.gif' leaves the components folder"},
         {"Standard\\y.gif", "Path 'Standard\\y.gif' leaves the components folder"},
         {"Standard\\parent\\outside\\x.gif",
          "Path 'Standard\\parent\\outside\\x.gif' leaves the components folder"}},
        resolve);
}

} // namespace
} // namespace rotavist::platform
