// What a line keeps of message boxes, error reports and variable writes: everything for one
// scripted run, the latest entries with a count of the dropped ones in a long-running host.
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_platform.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

class LineHistory : public ::testing::Test {
protected:
    // count of each: a message box, an error report through the line's error-message
    // component and a variable write, each numbered.
    void happen(LinePlatform& platform, int count) {
        const auto reporter = platform.createErrorMessageComponent();
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            platform.messageBox("message " + n);
            std::vector<Value> args{Value(6.0), Value("Overflow " + n), Value("Rotavist"),
                                    Value("HoleDaten")};
            reporter->callByName("ErrMessage", args);
            platform.variables().WriteVariable("write", Value(n));
        }
    }
    testing::TempLine line;
    HeadlessEventLoop loop;
};

TEST_F(LineHistory, ALongRunKeepsTheLatestEntriesAndCountsTheDropped) {
    LinePlatform platform(line.path(), loop);
    const int count = static_cast<int>(LinePlatform::kHistoryLimit) + 500;
    happen(platform, count);

    ASSERT_EQ(platform.messages().size(), LinePlatform::kHistoryLimit);
    ASSERT_EQ(platform.reports().size(), LinePlatform::kHistoryLimit);
    ASSERT_EQ(platform.variables().writes().size(), LinePlatform::kHistoryLimit);
    EXPECT_EQ(platform.droppedMessages(), 500u);
    EXPECT_EQ(platform.droppedReports(), 500u);
    EXPECT_EQ(platform.variables().droppedWrites(), 500u);
    EXPECT_EQ(platform.messages().front(), "message 500");
    EXPECT_EQ(platform.messages().back(), "message " + std::to_string(count - 1));
    EXPECT_EQ(platform.reports().back().description, "Overflow " + std::to_string(count - 1));
    EXPECT_TRUE(platform.variables().writes().back().value == Value(std::to_string(count - 1)));
}

TEST_F(LineHistory, AScriptedRunKeepsEverything) {
    LinePlatform platform(line.path(), loop);
    platform.setHistoryLimit(LinePlatform::kUnbounded);
    const int count = static_cast<int>(LinePlatform::kHistoryLimit) + 500;
    happen(platform, count);
    EXPECT_EQ(platform.messages().size(), static_cast<std::size_t>(count));
    EXPECT_EQ(platform.reports().size(), static_cast<std::size_t>(count));
    EXPECT_EQ(platform.variables().writes().size(), static_cast<std::size_t>(count));
    EXPECT_EQ(platform.droppedReports(), 0u);
    EXPECT_EQ(platform.reports().front().description, "Overflow 0");
}

} // namespace
} // namespace rotavist::platform
