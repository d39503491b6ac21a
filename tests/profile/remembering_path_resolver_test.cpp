/*
 * Checks when RememberingPathResolver answers a name from memory and when it goes back to the
 * resolver it wraps. The fixture builds a small folder tree, sets its time stamps back and wraps
 * the real resolver in one that counts calls, so `asked` shows whether an answer was remembered.
 * The tests then ask for the same name again, with or without a change to the folders in between,
 * and compare the path, the count or both.
 */
#include "rotavist/platform/profile/remembering_path_resolver.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/profile/line_path_resolver.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace rotavist::platform {
namespace {

namespace fs = std::filesystem;

// Counts the names that reach the resolver below.
class CountingResolver : public PathResolver {
public:
    CountingResolver(fs::path root, int& asked) : m_inner(std::move(root)), m_asked(asked) {}
    std::string ResolvePath(const std::string& name) override {
        // Counted before the inner call, so a name refused with an exception counts as well.
        ++m_asked;
        return m_inner.ResolvePath(name);
    }

private:
    LinePathResolver m_inner;
    int& m_asked;
};

class RememberingPathResolverTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the resolver is created while root does not
    // exist yet.
    RememberingPathResolverTest() {
        fs::create_directories(root / "Standard");
        testing::writeFile(root / "Standard" / "f_overview.gif", "GIF89a");
        // Without older stamps the folders would count as freshly changed, and no answer would be
        // remembered.
        testing::backdate(root);
    }
    std::string resolve(const std::string& name) { return resolver.ResolvePath(name); }

    testing::TemporaryDirectory directory;
    const fs::path root = directory.path() / "components";
    int asked = 0;
    // Must stay below root and asked: its initialiser uses both, and the counting resolver keeps a
    // reference to asked.
    RememberingPathResolver resolver{root, std::make_unique<CountingResolver>(root, asked)};
};

TEST_F(RememberingPathResolverTest, AnswersAgainWithoutResolvingWhileTheFoldersStayAsTheyWere) {
    const std::string expected = (root / "Standard" / "f_overview.gif").string();
    EXPECT_EQ(resolve("standard\\F_Overview.gif"), expected);
    EXPECT_EQ(resolve("standard\\F_Overview.gif"), expected);
    EXPECT_EQ(resolve("standard\\F_Overview.gif"), expected);
    // Only the first of the three calls reached the inner resolver.
    EXPECT_EQ(asked, 1);
    // A file written into the folder does not change which entry the name matches.
    testing::writeFile(root / "Standard" / "f_overview.gif", "GIF89a and more");
    EXPECT_EQ(resolve("standard\\F_Overview.gif"), expected);
}

TEST_F(RememberingPathResolverTest, FolderThatChangedIsResolvedAgain) {
    const struct {
        const char* what;
        void (*change)(const fs::path& root);
        fs::path expected;
    } rows[] = {
        {"an exact match added",
         [](const fs::path& r) { testing::writeFile(r / "Standard" / "F_Overview.gif", "x"); },
         fs::path("Standard") / "F_Overview.gif"},
        {"the match removed",
         [](const fs::path& r) { fs::remove(r / "Standard" / "f_overview.gif"); },
         fs::path("Standard") / "F_Overview.gif"},
        {"the folder renamed",
         [](const fs::path& r) { fs::rename(r / "Standard", r / "STANDARD"); },
         fs::path("STANDARD") / "f_overview.gif"},
        {"the folder removed", [](const fs::path& r) { fs::remove_all(r / "Standard"); },
         fs::path("standard") / "F_Overview.gif"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(root);
        fs::create_directories(root / "Standard");
        testing::writeFile(root / "Standard" / "f_overview.gif", "GIF89a");
        testing::backdate(root);
        // Fills the memory with the answer for the untouched tree, which the change then makes
        // outdated. The resolver itself lives on from row to row.
        resolve("standard\\F_Overview.gif");
        row.change(root);
        // A part without a match keeps the spelling asked for: with the file gone the answer is
        // Standard/F_Overview.gif, with the folder gone standard/F_Overview.gif.
        EXPECT_EQ(resolve("standard\\F_Overview.gif"), (root / row.expected).string());
    }
}

TEST_F(RememberingPathResolverTest, FolderCreatedWhereNoneWasIsFound) {
    EXPECT_EQ(resolve("NewFolder\\x.gif"), (root / "NewFolder" / "x.gif").string());
    fs::create_directories(root / "newfolder");
    EXPECT_EQ(resolve("NewFolder\\x.gif"), (root / "newfolder" / "x.gif").string());
}

TEST_F(RememberingPathResolverTest, FreshlyChangedFoldersAndRefusedNamesAreAskedEveryTime) {
    resolve("Standard\\f_overview.gif");
    EXPECT_EQ(asked, 1);
    // Changed within the time stamps' tick: a second change might keep the stamp.
    testing::writeFile(root / "Standard" / "other.gif", "x");
    resolve("Standard\\f_overview.gif");
    resolve("Standard\\f_overview.gif");
    // One call from before the write and two after it: 1 + 2 = 3.
    EXPECT_EQ(asked, 3);
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(resolve("..\\x.gif"), Failure);
    // Refusals are not remembered: 3 + 2 = 5.
    EXPECT_EQ(asked, 5);
}

} // namespace
} // namespace rotavist::platform
