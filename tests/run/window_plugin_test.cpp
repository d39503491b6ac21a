// The commands that need Qt are opened from a plugin only when one of them runs: the headless
// commands never load Qt, and without the plugin they still work while the window commands
// say why they cannot.
#include "support/command_run.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace rotavist::testing {
namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Whether the command, run with the dynamic loader naming each library it loads, loaded Qt.
bool loadsQt(const std::string& arguments) {
    const auto run = runShell("LD_DEBUG=libs timeout 120 " + quoted(ROTAVIST_BINARY) + " " +
                              arguments + " >/dev/null");
    EXPECT_NE(run.err.find("find library="), std::string::npos) << "no loader trace: " << run.err;
    return run.err.find("libQt6Core") != std::string::npos;
}

TEST(WindowPlugin, OnlyTheCommandsThatDrawLoadQt) {
    TempLine line;
    TemporaryDirectory scratch;
    const std::string at = " --line " + quoted(line.path().string());
    for (const std::string headless :
         {"show", "show --json", "export --shift 1 --format csv", "ini-string 'C:\\x.ini' s e"}) {
        SCOPED_TRACE(headless);
        EXPECT_FALSE(loadsQt(headless + at));
    }
    EXPECT_TRUE(loadsQt("snapshot --out " + quoted((scratch.path() / "f.png").string()) + at));
    // The caption widths are measured in Qt's fonts.
    EXPECT_TRUE(loadsQt("check" + at));
}

// The command copied where no plugin lies beside it, finding the control's library by
// LD_LIBRARY_PATH.
class WithoutThePlugin : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::copy_file(ROTAVIST_BINARY, command); }

    CommandRun rotavist(const std::string& arguments) {
        return runShell("LD_LIBRARY_PATH=" + quoted(ROTAVIST_CORE_DIR) +
                        " QT_QPA_PLATFORM=offscreen " + "timeout 120 " + quoted(command.string()) +
                        " " + arguments + " --line " + quoted(line.path().string()));
    }

    TempLine line;
    TemporaryDirectory scratch;
    std::filesystem::path command = scratch.path() / "rotavist";
};

TEST_F(WithoutThePlugin, WindowCommandsSayWhyAndEndWithOne) {
    const std::string out = quoted((scratch.path() / "out").string());
    const struct {
        std::string arguments;
        std::string said;
    } rows[] = {
        {"demo --no-simulate", "rotavist demo: the window commands cannot be loaded: "},
        {"snapshot --out " + out, "rotavist snapshot: the window commands cannot be loaded: "},
        {"report --shift 1 --out " + out,
         "rotavist report: the window commands cannot be loaded: "},
        // A journal line at error level, as a service manager logs it.
        {"run", "<3>rotavist run: the window commands cannot be loaded: "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        const auto run = rotavist(row.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind(row.said, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("rotavist-window.so"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "out"));
}

TEST_F(WithoutThePlugin, HeadlessCommandsWorkAndCheckSaysWhatItLeftOut) {
    const auto shown = rotavist("show");
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("Resolution 1280, shift key 1"), std::string::npos) << shown.out;

    const auto checked = rotavist("check --json");
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.out, "[]\n");
    EXPECT_NE(checked.err.find("rotavist check: caption widths were not checked: the window "
                               "commands cannot be loaded: "),
              std::string::npos)
        << checked.err;
}

} // namespace
} // namespace rotavist::testing
