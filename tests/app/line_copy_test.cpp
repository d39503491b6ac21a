// The temporary copy a command runs the bundled sample on: removed with it, but the reports
// written into it (the demo's report key) are kept where standard error says.
#include "bundled_sample.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace rotavist::app {
namespace {

TEST(LineCopy, IsRemovedWithItsReportsKeptAndNamed) {
    testing::TempLine line;
    for (const bool reported : {false, true}) {
        SCOPED_TRACE(reported ? "a report written" : "none written");
        std::optional<LineCopy> copy(std::in_place, line.path());
        const auto path = copy->path();
        EXPECT_TRUE(std::filesystem::exists(path / "variables.json"));
        if (reported) {
            std::filesystem::create_directory(path / "reports");
            testing::writeFile(path / "reports" / "shift-1.pdf", "%PDF-1.4");
        }
        ::testing::internal::CaptureStderr();
        copy.reset();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(std::filesystem::exists(path));
        if (!reported) {
            EXPECT_EQ(said, "");
            continue;
        }
        const std::string opening = "rotavist: the reports written on the temporary copy of the "
                                    "line are kept in '";
        ASSERT_EQ(said.rfind(opening, 0), 0u) << said;
        const std::filesystem::path kept =
            said.substr(opening.size(), said.size() - opening.size() - 2);
        EXPECT_EQ(testing::readFile(kept / "shift-1.pdf"), "%PDF-1.4");
        std::filesystem::remove_all(kept);
    }
}

} // namespace
} // namespace rotavist::app
