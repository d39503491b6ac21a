/*
 * Pins down how a link text such as "x!B7,B8-C8" splits into a source part and cell ranges, and
 * which texts are refused with which words. Good and bad texts stand in tables that one loop each
 * works through, with the row's name in the trace. Refusals are compared by their whole
 * description, so a reworded message has to be changed here as well.
 */
#include "rotavist/platform/acquisition/link_text.h"

#include "rotavist/core/base/failure.h"

#include "acquisition_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

struct GoodLink {
    const char* name;
    std::string link;
    std::string source;
    // First column, first row, last column, last row, all counted from 1: B8-C8 is {2, 8, 3, 8}.
    std::vector<CellRange> ranges;
};

// Corners are ordered for columns and rows separately, so D22-E13 gives {4, 13, 5, 22} just as
// D13-E22 does. Column letters count in 26s without a zero digit: AA is 27, AZ is 26 + 26 = 52, ZZ
// is 26 * 26 + 26 = 702. "a!b!C3" shows that the last "!" splits the text, so a source may hold
// one itself.
TEST(LinkText, ParsesSourcePartAndRanges) {
    const std::vector<GoodLink> rows = {
        {"shift data", "VRX1_3d!B7,B8-C8", "VRX1_3d", {{2, 7, 2, 7}, {2, 8, 3, 8}}},
        {"production data", "VRX1_3d!D13-E22", "VRX1_3d", {{4, 13, 5, 22}}},
        {"corners in reverse order", "x!E22-D13", "x", {{4, 13, 5, 22}}},
        {"corners crossed", "x!D22-E13", "x", {{4, 13, 5, 22}}},
        {"lower-case columns", "x!b7,d13-e22", "x", {{2, 7, 2, 7}, {4, 13, 5, 22}}},
        {"last cell", "x!ZZ65536", "x", {{702, 65536, 702, 65536}}},
        {"two-letter column", "x!AA1-AZ2", "x", {{27, 1, 52, 2}}},
        {"blanks around ranges and corners", "x! B7 , B8 - C8 ", "x", {{2, 7, 2, 7}, {2, 8, 3, 8}}},
        {"archived shift", "VRX1_F(dM1_261220_02)!B7", "VRX1_F(dM1_261220_02)", {{2, 7, 2, 7}}},
        {"source with !", "a!b!C3", "a!b", {{3, 3, 3, 3}}},
        {"source of 200 characters",
         std::string(200, 's') + "!A1",
         std::string(200, 's'),
         {{1, 1, 1, 1}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const LinkText parsed = parseLinkText(row.link);
        EXPECT_EQ(parsed.source, row.source);
        EXPECT_EQ(parsed.ranges, row.ranges);
    }
}

TEST(LinkText, RangeShapes) {
    const LinkText parsed = parseLinkText("x!B7,B8-C8,D13-E22");
    // Stops the test on a wrong count, since the indexing below would otherwise run past the end.
    ASSERT_EQ(parsed.ranges.size(), 3u);
    EXPECT_EQ(parsed.ranges[0].columns(), 1);
    EXPECT_EQ(parsed.ranges[0].rows(), 1);
    EXPECT_EQ(parsed.ranges[1].columns(), 2);
    EXPECT_EQ(parsed.ranges[1].rows(), 1);
    EXPECT_EQ(parsed.ranges[2].columns(), 2);
    // Both corners belong to the range: 22 - 13 + 1 = 10 rows.
    EXPECT_EQ(parsed.ranges[2].rows(), 10);
}

struct BadLink {
    const char* name;
    std::string link;
    std::string description;
};

void expectRefused(const std::vector<BadLink>& rows) {
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The default source location is this line for every row, so the trace name is what tells
        // failing rows apart.
        rotavist::testing::expectAcquisitionFailure([&] { parseLinkText(row.link); },
                                                    err::kInvalidProcedureCall, row.description);
    }
}

// Messages count ranges from 1, so "x!B7," is refused for an empty range 2. A bad corner is quoted
// alone ("C8x" out of B8-C8x, "" out of B8-), whereas a range with three corners is quoted whole.
// A colon joins nothing, so D13:E22 is taken as a single cell name.
TEST(LinkText, MalformedRangesAreRefused) {
    expectRefused({
        {"no !", "VRX1_3d",
         R"(Link text "VRX1_3d": no "!" between the source part and the cell ranges)"},
        {"nothing after !", "x!", R"(Link text "x!": no cell range after "!")"},
        {"only blanks after !", "x!  ", R"(Link text "x!  ": no cell range after "!")"},
        {"empty first range", "x!,B7", R"(Link text "x!,B7": cell range 1 is empty)"},
        {"empty range at the end", "x!B7,", R"(Link text "x!B7,": cell range 2 is empty)"},
        {"row 0", "x!B0",
         R"(Link text "x!B0": "B0" is not a cell (columns A to ZZ, rows 1 to 65536))"},
        {"row past 65536", "x!B65537",
         R"(Link text "x!B65537": "B65537" is not a cell (columns A to ZZ, rows 1 to 65536))"},
        {"column past ZZ", "x!AAA1",
         R"(Link text "x!AAA1": "AAA1" is not a cell (columns A to ZZ, rows 1 to 65536))"},
        {"row before column", "x!7B",
         R"(Link text "x!7B": "7B" is not a cell (columns A to ZZ, rows 1 to 65536))"},
        {"column without row", "x!B",
         R"(Link text "x!B": "B" is not a cell (columns A to ZZ, rows 1 to 65536))"},
        {"row without column", "x!13",
         R"(Link text "x!13": "13" is not a cell (columns A to ZZ, rows 1 to 65536))"},
        {"second corner missing", "x!B8-",
         R"(Link text "x!B8-": "" is not a cell (columns A to ZZ, rows 1 to 65536))"},
        {"bad second corner", "x!B8-C8x",
         R"(Link text "x!B8-C8x": "C8x" is not a cell (columns A to ZZ, rows 1 to 65536))"},
        {"three corners", "x!B7-C8-D9",
         R"(Link text "x!B7-C8-D9": "B7-C8-D9" is not a cell range: a range joins two cells with one "-")"},
        {"colon instead of dash", "x!D13:E22",
         R"(Link text "x!D13:E22": "D13:E22" is not a cell (columns A to ZZ, rows 1 to 65536))"},
    });
}

// A source has to stay a bare name, without directory, drive or control characters. "../x" holds
// both ".." and a separator and is refused for the separator, so the order of the checks shows in
// the messages. Control characters are quoted as \x09 and the like; the raw strings here hold that
// backslash literally.
TEST(LinkText, SourcePartThatIsNoPlainFileNameIsRefused) {
    // One past the limit, as 200 characters are accepted above. The message quotes only the first
    // 120 of them.
    const std::string longSource(201, 's');
    expectRefused({
        {"empty", "!B7",
         R"(The source part of link text "!B7" is not a plain file name: it is empty)"},
        {"parent directory", "..x!B7",
         R"(The source part of link text "..x!B7" is not a plain file name: it contains "..")"},
        {"up and across", "../x!B7",
         R"(The source part of link text "../x!B7" is not a plain file name: it contains a path separator)"},
        {"slash", "a/b!B7",
         R"(The source part of link text "a/b!B7" is not a plain file name: it contains a path separator)"},
        {"backslash", "a\\b!B7",
         R"(The source part of link text "a\b!B7" is not a plain file name: it contains a path separator)"},
        {"drive", "C:x!B7",
         R"(The source part of link text "C:x!B7" is not a plain file name: it contains ":" (a drive or stream))"},
        {"201 characters", longSource + "!B7",
         "The source part of link text \"" + std::string(120, 's') +
             "...\" is not a plain file name: it is longer than 200 characters"},
        {"tab", "a\tb!B7",
         R"(The source part of link text "a\x09b!B7" is not a plain file name: it contains a control character)"},
        {"line feed", "a\nb!B7",
         R"(The source part of link text "a\x0Ab!B7" is not a plain file name: it contains a control character)"},
        {"delete", "a\x7F!B7",
         R"(The source part of link text "a\x7F!B7" is not a plain file name: it contains a control character)"},
    });
}

// Single dots and blanks are allowed. Where char is signed, the bytes of "Ü" are negative, so a
// bare comparison with 0x20 would take them for control characters.
TEST(LinkText, CheckPlainFileNameAcceptsOrdinaryNames) {
    for (const std::string name : {"VRX1_3d", "dM1_261220_02", "a.b", "name with blanks", "Ü"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(checkPlainFileName(name, "name"));
    }
}

// The way back from numbers to letters. 26 to 27 is the step from Z to AA, where counting with a
// zero digit would go wrong.
TEST(LinkText, CellNames) {
    EXPECT_EQ(cellName(1, 1), "A1");
    EXPECT_EQ(cellName(26, 7), "Z7");
    EXPECT_EQ(cellName(27, 8), "AA8");
    EXPECT_EQ(cellName(702, 65536), "ZZ65536");
}

} // namespace
} // namespace rotavist::platform
