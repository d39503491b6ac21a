/*
 * Checks the string and integer readers of WindowsProfile against the rules Windows follows for
 * INI files. Tables of section, key and default run over data files with different line ends and
 * encodings, and a drive map turns names such as C:\Profile\x.ini into files below a test folder.
 * Further tests cover names that cannot be mapped, and files written on the spot to show the size
 * limit and that nothing is kept between calls. Each string read from the tables goes through
 * readString, which also checks the bounds of the buffer.
 */
#include "rotavist/platform/profile/windows_profile.h"

#include "rotavist/core/base/failure.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

const std::filesystem::path kData = std::filesystem::path(ROTAVIST_TEST_DATA_DIR) / "profile";

// The count the reader returned, and exactly that many characters from the buffer.
struct Read {
    std::uint32_t count;
    std::string text;
};

// Reads through a buffer one larger than size, so a write past size shows up.
Read readString(WindowsProfile& profile, std::string_view section, std::string_view key,
                std::string_view defaultValue, std::uint32_t size, std::string_view file) {
    // With size 4 the buffer has five bytes: the reader may use 0 to 3, and byte 4 must still be
    // '#' afterwards.
    std::vector<char> buffer(size + 1, '#');
    const auto count =
        profile.GetPrivateProfileStringA(section, key, defaultValue, buffer.data(), size, file);
    EXPECT_EQ(buffer[size], '#') << "written past size";
    // With no room at all there is no NUL to look for, so the checks below do not apply.
    if (size == 0)
        return {count, {}};
    // The count leaves out the NUL, so it is size - 1 at most.
    EXPECT_LT(count, size);
    EXPECT_EQ(buffer[count], '\0') << "no NUL after the copied characters";
    return {count, std::string(buffer.data(), count)};
}

class WindowsProfileTest : public ::testing::Test {
protected:
    // The first argument maps drive letters to folders below "drives". The second lists native
    // roots, below which a path is taken without a drive letter.
    WindowsProfile profile{DriveMap(kData / "drives"), {kData / "components"}};
};

struct StringRow {
    const char* name;
    const char* section;
    const char* key;
    const char* defaultValue;
    // Counts the NUL too: 5 holds all of "val1", while 4 leaves room for "val" only.
    std::uint32_t size;
    std::uint32_t count;
    std::string text;
};

// The same rules hold whether lines end in CR LF, CR or LF.
TEST_F(WindowsProfileTest, StringReaderFollowsWindowsRulesForEveryLineEnd) {
    // Longer than the usual size of 255, so the same key shows both cases: size 1024 returns all
    // 300 characters, size 255 the first 254.
    const std::string x300(300, 'x');
    const std::string blanks(255, ' ');
    // The order of the steps shows in the rows. Quotes go before the cut: "val2" in its quotes has
    // 6 characters, yet size 5 returns all 4 that remain. A default loses its trailing blanks but
    // keeps its leading ones, and an empty value is a found value, so it does not bring in the
    // default.
    const std::vector<StringRow> rows = {
        {"plain value", "Section1", "Name1", "dflt", 255, 4, "val1"},
        {"names without regard to case", "SECTION1", "nAME1", "dflt", 255, 4, "val1"},
        {"requested names trimmed", "  Section1 ", " Name1  ", "dflt", 255, 4, "val1"},
        {"blanks around name and value", "Section1", "key1", "dflt", 255, 11, "hello world"},
        {"empty value is no default", "Section1", "name2", "dflt", 255, 0, ""},
        {"line without equals is no key", "Section1", "name3", "dflt", 255, 4, "dflt"},
        {"double quotes removed", "Section1", "quoted", "dflt", 255, 4, "val2"},
        {"quotes protect inner blanks", "Section1", "padded", "dflt", 255, 10, "  padded  "},
        {"single quotes removed", "Section1", "single", "dflt", 255, 3, "abc"},
        {"unbalanced quote kept", "Section1", "unbalanced", "dflt", 255, 4, "\"abc"},
        {"inner quotes kept", "Section1", "mismatched", "dflt", 255, 5, "a \"b\""},
        {"mismatched quotes kept", "Section1", "crossed", "dflt", 255, 5, "\"abc'"},
        {"empty quotes give empty", "Section1", "emptyquoted", "dflt", 255, 0, ""},
        {"lone quote kept", "Section1", "onequote", "dflt", 255, 1, "\""},
        {"split at the first equals", "Section1", "equals", "dflt", 255, 3, "a=b"},
        {"no inline comment", "Section1", "inline", "dflt", 255, 8, "v ; note"},
        {"semicolon line is no comment", "Section1", ";hidden", "dflt", 255, 1, "1"},
        {"commented key not found", "Section1", "hidden", "dflt", 255, 4, "dflt"},
        {"empty key name", "Section1", "", "dflt", 255, 10, "val_no_key"},
        {"first duplicate key wins", "Section1", "dup", "dflt", 255, 5, "first"},
        {"whole key name, not a prefix", "Section1", "pre1", "dflt", 255, 1, "b"},
        {"longer key of a prefix", "Section1", "pre10", "dflt", 255, 1, "a"},
        {"no line length limit", "Section1", "long", "dflt", 1024, 300, x300},
        {"value cut to size - 1", "Section1", "long", "dflt", 255, 254, x300.substr(0, 254)},
        {"value fits exactly", "Section1", "Name1", "dflt", 5, 4, "val1"},
        {"value cut by one", "Section1", "Name1", "dflt", 4, 3, "val"},
        {"size one gives nothing", "Section1", "Name1", "dflt", 1, 0, ""},
        {"quotes removed before the cut", "Section1", "quoted", "dflt", 5, 4, "val2"},
        {"only the first section searched", "Section1", "second", "dflt", 255, 4, "dflt"},
        {"lines above the first header", "Section1", "key", "dflt", 255, 4, "dflt"},
        {"empty section name finds []", "", "key", "dflt", 255, 13, "val_e_section"},
        {"inner blanks of a section name", "my section", "inner", "dflt", 255, 3, "yes"},
        {"text after the bracket ignored", "s", "after", "dflt", 255, 6, "remark"},
        {"header without bracket is none", "t", "bracket", "dflt", 255, 4, "dflt"},
        {"its lines stay in the section above", "s", "bracket", "dflt", 255, 1, "2"},
        {"whole section name, not a prefix", "Section", "Name1", "dflt", 255, 4, "dflt"},
        {"key search stays in its section", "my section", "Name1", "dflt", 255, 4, "dflt"},
        {"missing section", "Nowhere", "Name1", "dflt", 255, 4, "dflt"},
        {"blanks of a value trimmed", "Ints", "spaced", "dflt", 255, 1, "7"},
        {"trailing spaces of the default", "Ints", "none", "default  ", 255, 7, "default"},
        {"inner blanks of the default", "Ints", "none", "one two  ", 255, 7, "one two"},
        {"leading blanks of the default", "Ints", "none", "  lead", 255, 6, "  lead"},
        {"empty default", "Ints", "none", "", 255, 0, ""},
        {"all-blank default", "Ints", "none", blanks.c_str(), 255, 0, ""},
        {"default cut to size - 1", "Ints", "none", "default", 4, 3, "def"},
        {"quotes removed from the default", "Ints", "none", "\"quoted\"", 255, 6, "quoted"},
    };
    // Each row must give the same result for all three files, so a rule that depends on the line
    // end fails under the name of its file.
    for (const char* file : {"rules_crlf.ini", "rules_cr.ini", "rules_lf.ini"}) {
        for (const StringRow& row : rows) {
            SCOPED_TRACE(std::string(file) + ": " + row.name);
            const Read read = readString(profile, row.section, row.key, row.defaultValue, row.size,
                                         std::string("C:\\Profile\\") + file);
            EXPECT_EQ(read.count, row.count);
            EXPECT_EQ(read.text, row.text);
        }
    }
}

TEST_F(WindowsProfileTest, StringReaderHandlesOddFiles) {
    struct Row {
        const char* name;
        const char* file;
        const char* section;
        const char* key;
        std::uint32_t count;
        std::string text;
    };
    // Results are Windows-1252 bytes. From UTF-16 the e with acute becomes E9 and the euro sign
    // 80, and a character without a code there becomes '?', so the text has 10 bytes. In the 8-bit
    // file C3 A9 is not decoded as UTF-8 and counts as two characters. A UTF-8 byte order mark
    // stays part of the first line: it spoils a header there, but does no harm on a line of its
    // own.
    const std::vector<Row> rows = {
        {"CR LF line end", "mixed_endings.ini", "s", "a", 1, "1"},
        {"CR line end", "mixed_endings.ini", "s", "b", 1, "2"},
        {"LF line end", "mixed_endings.ini", "s", "c", 1, "3"},
        {"LF CR is two line ends", "mixed_endings.ini", "s", "d", 1, "4"},
        {"last line without line end", "mixed_endings.ini", "s", "e", 4, "last"},
        {"UTF-8 BOM breaks the first header", "utf8_bom.ini", "s", "k", 4, "dflt"},
        {"UTF-8 BOM on a blank first line", "utf8_bom_blank_first.ini", "s", "k", 1, "v"},
        {"UTF-16LE to Windows-1252", "utf16le.ini", "s", "k", 10, "caf\xE9 \x80 ? ?"},
        {"Ctrl-Z is a blank", "ctrl_z.ini", "s", "k", 1, "v"},
        {"bytes come back unchanged", "eight_bit.ini", "s", "k", 2, "\xC3\xA9"},
        {"Windows-1252 letters by case", "eight_bit.ini", "\xE4RGER", "Z", 1, "\xE4"},
        {"empty file", "empty.ini", "s", "k", 4, "dflt"},
        {"header only, no line end", "only_header.ini", "s", "k", 4, "dflt"},
        {"missing file", "missing.ini", "s", "k", 4, "dflt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Read read = readString(profile, row.section, row.key, "dflt", 255,
                                     std::string("c:\\profile\\") + row.file);
        EXPECT_EQ(read.count, row.count);
        EXPECT_EQ(read.text, row.text);
    }
}

TEST_F(WindowsProfileTest, SizeZeroLeavesTheBufferAlone) {
    char buffer[4] = {'a', 'b', 'c', 'd'};
    // Size 0 returns 0 and writes nothing, not even a NUL; all four letters must survive.
    EXPECT_EQ(profile.GetPrivateProfileStringA("Section1", "Name1", "dflt", buffer, 0,
                                               "C:\\Profile\\rules_crlf.ini"),
              0u);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
}

TEST_F(WindowsProfileTest, MissingPlacesGiveTheDefault) {
    // In turn: no such file, no such folder, a folder in place of a file, and a drive with no
    // folder behind it. None of them is a failure; the caller cannot tell them from a missing key.
    for (const char* file : {"C:\\Profile\\missing.ini", "C:\\Nowhere\\x.ini", "C:\\Profile",
                             "Q:\\Profile\\rules_crlf.ini"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(readString(profile, "Section1", "Name1", "dflt", 255, file).text, "dflt");
        // The result is unsigned, so a default of -1 comes back as 2^32 - 1. The key "plus" reads
        // as 1 in the rules files, so a wrongly found file would show.
        EXPECT_EQ(profile.GetPrivateProfileIntA("Ints", "plus", -1, file), 4294967295u);
    }
}

// The default is signed and the result unsigned: -32768 is expected as 4294967296 - 32768 =
// 4294934528.
struct IntRow {
    const char* key;
    std::int32_t defaultValue;
    std::uint32_t expected;
};

TEST_F(WindowsProfileTest, IntegerReaderParsesLeadingDigitsWithWrapAround) {
    // An empty value, quoted or not, gives the default, as a missing key does. A value that does
    // not start with a number gives 0 instead. Numbers too large for 32 bits wrap around rather
    // than stop at the limit.
    const std::vector<IntRow> rows = {
        {"minus", 77, 4294967295u},
        {"plus", 77, 1},
        {"wrap", 77, 0},
        {"wrap1", 77, 1},
        {"negwrap", 77, 4294967295u},
        {"garbage", 77, 42},
        {"trailing", 77, 102},
        {"nodigits", 77, 0},
        {"big", 77, 2147483648u},
        {"hex", 77, 26},
        {"upperhex", 77, 0},
        {"octal", 77, 15},
        {"binary", 77, 5},
        {"leadzero", 77, 10},
        {"blank", 77, 77},
        {"blank", -1, 4294967295u},
        {"quotedint", 77, 12},
        {"emptyquotedint", 77, 77},
        {"sixtyfive", 77, 65535},
        {"long29", 77, 1},
        {"spaced", 77, 7},
        {"missing", -1, 4294967295u},
        {"missing", -32768, 4294934528u},
    };
    for (const char* file : {"rules_crlf.ini", "rules_cr.ini", "rules_lf.ini"}) {
        for (const IntRow& row : rows) {
            SCOPED_TRACE(std::string(file) + ": " + row.key);
            // The section is asked for as "ints" here and as "Ints" in the string table; both must
            // find the same lines.
            EXPECT_EQ(profile.GetPrivateProfileIntA("ints", row.key, row.defaultValue,
                                                    std::string("C:\\Profile\\") + file),
                      row.expected);
        }
    }
    // The string table reads this key as "val2". It has no leading digit, so the integer is 0 and
    // not the default 77.
    EXPECT_EQ(profile.GetPrivateProfileIntA("Section1", "quoted", 77, "C:\\Profile\\rules_lf.ini"),
              0u);
}

TEST_F(WindowsProfileTest, LineConfigurationReadsThroughTheDriveTree) {
    EXPECT_EQ(profile.GetPrivateProfileIntA("GENERAL", "ArchivMaxAgeInDays", -1,
                                            "C:\\TalvorVRX\\Kavrin.ini"),
              30u);
    // The default is 255 blanks, which would be trimmed to an empty text, so "VRX1" can only come
    // from the file. The path has lower case and forward slashes, and must be mapped all the same.
    EXPECT_EQ(
        readString(profile, "M01", "Topic", std::string(255, ' '), 255, "c:/talvorvrx/kavrin.ini")
            .text,
        "VRX1");
}

TEST_F(WindowsProfileTest, PathsBelowANativeRootAreReadAsGiven) {
    // A path of the test machine itself, accepted because it lies below the native root given to
    // the fixture.
    const std::string resolved = (kData / "components" / "Rotavist" / "Rotavist.ini").string();
    // The default of -1 would come back as 4294967295, so 1 proves that the file was read.
    EXPECT_EQ(profile.GetPrivateProfileIntA("Fusszeile", "Taste1", -1, resolved), 1u);
}

TEST_F(WindowsProfileTest, NamesThatCannotBeMappedFail) {
    struct Row {
        const char* file;
        std::string description;
    };
    // Starts with the text of the native root but leaves it through "..", so comparing only the
    // beginning of the path would wrongly accept it.
    const std::string outside = (kData / "components" / ".." / "drives").string();
    const std::vector<Row> rows = {
        {"Kavrin.ini", "Path not found: 'Kavrin.ini' is not a full path with a drive letter"},
        {"/etc/passwd", "Path not found: '/etc/passwd' is not a full path with a drive letter"},
        {"\\\\server\\share\\x.ini",
         "Path not found: '\\\\server\\share\\x.ini' is a network path"},
        {"C:\\..\\x.ini", "Path not found: 'C:\\..\\x.ini' leaves the root of its drive"},
    };
    // Unlike a missing file, a name that cannot be mapped throws, and the default is not used. The
    // description must quote the name as it was given.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        try {
            profile.GetPrivateProfileIntA("s", "k", -1, row.file);
            // Reached only when the call returned, since a failure jumps straight to the handler.
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), err::kPathNotFound);
            EXPECT_EQ(failure.description(), row.description);
            EXPECT_EQ(failure.source(), "");
        }
    }
    // Only the type of the failure is checked here, as the text would hold the path of the test
    // machine.
    EXPECT_THROW(profile.GetPrivateProfileIntA("s", "k", -1, outside), Failure);
}

class ScratchProfileTest : public ::testing::Test {
protected:
    // The folder "c" below the mapped root stands for drive C:, so C:\x.ini is the file c/x.ini.
    void SetUp() override { std::filesystem::create_directories(m_root / "c"); }

    rotavist::testing::TemporaryDirectory m_scratch{"rotavist_profile_"};
    // Must be declared after m_scratch, whose path it copies.
    const std::filesystem::path m_root = m_scratch.path();
};

TEST_F(ScratchProfileTest, OversizedFileCountsAsMissing) {
    {
        std::ofstream out(m_root / "c" / "huge.ini", std::ios::binary);
        out << "[s]\r\nk=v\r\n";
        // The two lines above take 5 bytes each, so the file ends up 10 bytes over the limit. The
        // key stands at its very start, so a reader that merely stopped at the limit would still
        // find "v".
        out << std::string(WindowsProfile::kMaxFileSize, ';');
    }
    // The stream has been closed by the end of the block above, so the whole file is on disk
    // before the first read.
    WindowsProfile profile{DriveMap(m_root)};
    char buffer[8];
    EXPECT_EQ(profile.GetPrivateProfileStringA("s", "k", "dflt", buffer, 8, "C:\\huge.ini"), 4u);
    EXPECT_STREQ(buffer, "dflt");
}

TEST_F(ScratchProfileTest, EveryCallReadsTheFileAfresh) {
    WindowsProfile profile{DriveMap(m_root)};
    const auto write = [&](const char* text) {
        // The temporary stream empties the old file, writes and closes within this one statement,
        // so the next read sees the new text.
        std::ofstream(m_root / "c" / "x.ini", std::ios::binary) << text;
    };
    write("[s]\r\nk=1\r\n");
    EXPECT_EQ(profile.GetPrivateProfileIntA("s", "k", -1, "C:\\x.ini"), 1u);
    // Same length as the first text, so a reader that noticed changes by file size would still
    // answer 1.
    write("[s]\r\nk=2\r\n");
    EXPECT_EQ(profile.GetPrivateProfileIntA("s", "k", -1, "C:\\x.ini"), 2u);
    std::filesystem::remove(m_root / "c" / "x.ini");
    // With the file gone the default returns; a remembered 2 would show here.
    EXPECT_EQ(profile.GetPrivateProfileIntA("s", "k", -1, "C:\\x.ini"), 4294967295u);
}

TEST_F(ScratchProfileTest, ValueAtTheEndOfALongFileIsFound) {
    {
        // Writes 20000 sections with the same key, each holding its own number, so the value tells
        // which section was read.
        std::ofstream out(m_root / "c" / "long.ini", std::ios::binary);
        for (int i = 0; i < 20000; ++i)
            out << "[s" << i << "]\r\nk=" << i << "\r\n";
    }
    WindowsProfile profile{DriveMap(m_root)};
    // The sections s1, s19, s199 and s1999 come earlier and are prefixes of this name; only a
    // comparison of the whole name reaches 19999.
    EXPECT_EQ(profile.GetPrivateProfileIntA("S19999", "K", -1, "C:\\long.ini"), 19999u);
}

} // namespace
} // namespace rotavist::platform
