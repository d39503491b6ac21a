// Journal lines: the priority first, one line, bounded.
#include "rotavist/platform/line/journal_line.h"

#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_platform.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace rotavist::platform {
namespace {

TEST(JournalLine, IsOneLineWithItsPriorityAndBounded) {
    // Control characters turn into one blank each, so "\r\x7F" leaves two. The literal is split
    // because d is a hex digit and would otherwise become part of the \x7F escape.
    EXPECT_EQ(journalLine(Priority::Error, "a\nb\tc\r\x7F"
                                           "d"),
              "<3>a b c  d");
    EXPECT_EQ(journalLine(Priority::Info, ""), "<6>");
    const std::string huge(100000, 'x');
    // The limit of 4000 applies to the text; the priority mark comes on top.
    EXPECT_EQ(journalLine(Priority::Warning, huge), "<4>" + std::string(4000, 'x'));
}

// A note that only informs (the broker back) goes out at the information priority; the
// line's other lines keep the reports' own.
TEST(JournalLine, TheLogsPriorityFollowsTheNote) {
    testing::TempLine line;
    HeadlessEventLoop loop;
    std::ostringstream said;
    // Standard error is caught in a local buffer. It must be put back before that buffer goes
    // away, and the inner block ends the platform first.
    auto* standardError = std::cerr.rdbuf(said.rdbuf());
    {
        LinePlatform platform(line.path(), loop);
        platform.setReportPrefix(journalPrefix(Priority::Error));
        platform.logNote(0, "The broker mqtt://x is gone", "Broker");
        platform.logNote(0, "The broker mqtt://x is back", "Broker", true);
        // Repeats the first note to show that the information priority held for one note only.
        platform.logNote(0, "The broker mqtt://x is gone", "Broker");
    }
    std::cerr.rdbuf(standardError);
    const std::string text = said.str();
    const auto back = text.find("The broker mqtt://x is back");
    ASSERT_NE(back, std::string::npos) << text;
    // The nearest "<6>" before the note must stand right after a line break, which makes it the
    // mark of that very line.
    EXPECT_EQ(text.rfind("<6>", back), text.rfind('\n', back) + 1) << text;
    EXPECT_EQ(text.find("<3>"), 0u) << text;
    EXPECT_NE(text.find("<3>", back), std::string::npos) << "the prefix is restored:\n" << text;
}

} // namespace
} // namespace rotavist::platform
