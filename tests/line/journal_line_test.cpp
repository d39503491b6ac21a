// Journal lines: the priority first, one line, bounded.
#include "rotavist/platform/line/journal_line.h"

#include <gtest/gtest.h>

#include <string>

namespace rotavist::platform {
namespace {

TEST(JournalLine, IsOneLineWithItsPriorityAndBounded) {
    EXPECT_EQ(journalLine(Priority::Error, "a\nb\tc\r\x7F"
                                           "d"),
              "<3>a b c  d");
    EXPECT_EQ(journalLine(Priority::Info, ""), "<6>");
    const std::string huge(100000, 'x');
    EXPECT_EQ(journalLine(Priority::Warning, huge), "<4>" + std::string(4000, 'x'));
}

} // namespace
} // namespace rotavist::platform
