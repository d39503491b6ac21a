/*
 * Checks the helpers that let names written for Windows find files on a case-sensitive disk.
 * splitRelativeName cuts a name into components and resolves its dots, equalsNoCase compares two
 * names, and findCaseInsensitive walks components below a root to the spelling on disk. The disk
 * tests need a file system that can hold names differing only in case.
 */
#include "rotavist/platform/profile/case_insensitive_path.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using Problem = RelativeName::Problem;

TEST(CaseInsensitivePath, SplitsRelativeNamesAsWindows) {
    struct Row {
        const char* name;
        std::vector<std::string> components;
        Problem problem;
    };
    // Both slashes separate, and empty parts and "." drop out. A ".." removes the component before
    // it, so "a\..\b" leaves "b". Climbing above the start is refused even if the name comes back
    // down, as "a\..\..\a" does. With a problem the components stay empty.
    const std::vector<Row> rows = {
        {"a\\b/c", {"a", "b", "c"}, Problem::None},
        {"a\\\\.\\b\\", {"a", "b"}, Problem::None},
        {"a\\..\\b", {"b"}, Problem::None},
        {"a b\\c.d e", {"a b", "c.d e"}, Problem::None},
        {"\xC3\x9C"
         "ber\\x",
         {"\xC3\x9C"
          "ber",
          "x"},
         Problem::None},
        {"", {}, Problem::Empty},
        {"\\", {}, Problem::Empty},
        {"a\\..", {}, Problem::Empty},
        {"..\\a", {}, Problem::LeavesRoot},
        {"a\\..\\..\\a", {}, Problem::LeavesRoot},
        {"a\\<b>", {}, Problem::BadCharacter},
        {"a\"b", {}, Problem::BadCharacter},
        {"a\x7F", {}, Problem::BadCharacter},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RelativeName split = splitRelativeName(row.name);
        EXPECT_EQ(split.components, row.components);
        EXPECT_EQ(split.problem, row.problem);
    }
}

TEST(CaseInsensitivePath, FoldsOnlyAsciiLetters) {
    EXPECT_TRUE(equalsNoCase("Kavrin.INI", "kavrin.ini"));
    EXPECT_FALSE(equalsNoCase("Kavrin.ini", "Kavrin.ini "));
    // These are the UTF-8 forms of a capital and a small U umlaut, which Windows would match but
    // this comparison keeps apart.
    EXPECT_FALSE(equalsNoCase("\xC3\x9C"
                              "ber",
                              "\xC3\xBC"
                              "ber"));
    // The codes 0x5B and 0x7B differ by 0x20, just as "A" and "a" do, so folding by that bit alone
    // would wrongly make them equal.
    EXPECT_FALSE(equalsNoCase("[", "{"));
}

class CaseInsensitivePathOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_root / "Dir");
        for (const char* name : {"Dir/Data.txt", "Dir/DATA.txt", "Dir/data.TXT"})
            std::ofstream(m_root / name) << name;
    }

    rotavist::testing::TemporaryDirectory m_scratch{"rotavist_case_"};
    // Taken from m_scratch, so it must be declared after it.
    const std::filesystem::path m_root = m_scratch.path();
};

TEST_F(CaseInsensitivePathOnDisk, ExactSpellingWinsOverOtherCases) {
    EXPECT_EQ(findCaseInsensitive(m_root, {"Dir", "data.TXT"}), m_root / "Dir/data.TXT");
    EXPECT_EQ(findCaseInsensitive(m_root, {"Dir", "Data.txt"}), m_root / "Dir/Data.txt");
}

TEST_F(CaseInsensitivePathOnDisk, AmbiguousCasesTakeTheSmallestName) {
    // No spelling matches exactly, so byte order decides: "DATA.txt" comes before "Data.txt"
    // because "A" is 0x41 and "a" is 0x61. The result thus does not depend on the order in which
    // the folder is listed.
    EXPECT_EQ(findCaseInsensitive(m_root, {"dir", "data.txt"}), m_root / "Dir/DATA.txt");
}

TEST_F(CaseInsensitivePathOnDisk, UnreadableOrMissingRootKeepsTheSpelling) {
    EXPECT_EQ(findCaseInsensitive(m_root / "none", {"Dir", "x"}), m_root / "none/Dir/x");
    // Here the root is a file and cannot be listed; the components are appended as given, without
    // an error.
    EXPECT_EQ(findCaseInsensitive(m_root / "Dir/Data.txt", {"x"}), m_root / "Dir/Data.txt/x");
}

} // namespace
} // namespace rotavist::platform
