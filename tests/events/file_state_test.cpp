/*
 * Checks that a file's recorded state changes when the file is replaced or resized, and stays
 * equal while it is left alone.
 */
#include "rotavist/platform/events/file_state.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rotavist::platform {
namespace {

using rotavist::testing::replaceFile;
using rotavist::testing::TemporaryDirectory;
using rotavist::testing::writeFile;

TEST(FileState, MissingPathDoesNotExistAndEqualsAnyOtherMissingPath) {
    TemporaryDirectory dir;
    EXPECT_FALSE(fileStateOf((dir.path() / "absent.csv").string()).exists);
    // A missing path yields the default state, with nothing of the path in it, which is why two
    // missing paths compare equal.
    EXPECT_EQ(fileStateOf((dir.path() / "absent.csv").string()), FileState{});
}

TEST(FileState, SizeAndReplacementByRenameAreSeenWhileAnUntouchedFileStaysEqual) {
    TemporaryDirectory dir;
    const std::string path = (dir.path() / "VRX1_1.csv").string();
    writeFile(path, "a");
    const FileState first = fileStateOf(path);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 1);
    EXPECT_NE(first.device, 0u);
    EXPECT_EQ(fileStateOf(path), first);

    // Same size, written elsewhere and renamed over it: a new file, whatever its time says.
    replaceFile(path, "b");
    const FileState replaced = fileStateOf(path);
    // The old file still exists while its replacement is written, so the two cannot share an
    // inode. This tells them apart even with equal size and time.
    EXPECT_NE(replaced.inode, first.inode);
    EXPECT_NE(replaced, first);

    writeFile(path, "bigger");
    EXPECT_EQ(fileStateOf(path).size, 6);
}

} // namespace
} // namespace rotavist::platform
