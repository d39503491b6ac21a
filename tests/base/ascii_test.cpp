/*
 * Checks case folding and trimming on short literals. Folding must leave bytes above 0x7F as they
 * are, and trimming takes blanks from the ends of a text but keeps those inside it.
 */
#include "rotavist/core/base/ascii.h"

#include <gtest/gtest.h>

namespace rotavist {
namespace {

TEST(Ascii, CaseIsIgnoredForAsciiLettersOnly) {
    EXPECT_TRUE(ascii::equalIgnoringCase("SchichtTaste", "SCHICHTTASTE"));
    EXPECT_TRUE(ascii::equalIgnoringCase("", ""));
    EXPECT_FALSE(ascii::equalIgnoringCase("Click", "Clic"));
    // Ä and ä (Latin-1 0xC4 / 0xE4) stay apart, as do '@' and '`' beside the letters.
    EXPECT_FALSE(ascii::equalIgnoringCase("\xC4", "\xE4"));
    // '@' is 0x40 and '`' is 0x60, the same distance of 0x20 as between 'A' and 'a', so folding by
    // that bit alone would make them equal.
    EXPECT_FALSE(ascii::equalIgnoringCase("@", "`"));
    EXPECT_TRUE(ascii::startsWithIgnoringCase("Long Date", "long"));
    EXPECT_FALSE(ascii::startsWithIgnoringCase("Lo", "long"));
    EXPECT_EQ(ascii::lowered("VWSIndex\xC4"), "vwsindex\xC4");
}

TEST(Ascii, TheTwoTrimsDifferInTabsOnly) {
    struct Row {
        const char* text;
        const char* spaces;
        const char* spacesAndTabs;
    };
    for (const Row& row : {Row{"  a b  ", "a b", "a b"}, Row{"\t a \t", "\t a \t", "a"},
                           Row{"   ", "", ""}, Row{"", "", ""}, Row{" \tx", "\tx", "x"}}) {
        EXPECT_EQ(ascii::trimSpaces(row.text), row.spaces) << row.text;
        EXPECT_EQ(ascii::trimSpacesAndTabs(row.text), row.spacesAndTabs) << row.text;
    }
}

} // namespace
} // namespace rotavist
