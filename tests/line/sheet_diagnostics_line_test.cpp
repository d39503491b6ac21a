// Sheets the control cannot read, end to end: the control makes no report (its fault flag
// hides the values), while the line says why, once in its log and in the view.
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_host.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

namespace fs = std::filesystem;

// Picks the log lines whose component field is DataAcquisition. The tabs on both sides keep out
// lines that only mention the word in their text. A log that does not exist gives an empty list.
std::vector<std::string> acquisitionLines(const fs::path& log) {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.find("\tDataAcquisition\t") != std::string::npos)
            lines.push_back(line);
    return lines;
}

// One way to spoil a line and what it leads to. The function changes a fresh line before its host
// is built. An empty text means that the wording is not compared and that no recovery is expected
// in the log.
struct Case {
    const char* name;
    std::function<void(testing::TempLine&)> spoil;
    std::string source;
    std::string text;
};

// Each case runs through two stages on one host: the spoiled sheet must give one diagnostic and
// one log line, even when shown twice, and the mended sheet must clear the diagnostic and add one
// line to the log.
TEST(SheetDiagnosticsOfALine, EachUnreadableSheetSaysWhyOnceAndWhenItIsBack) {
    // The expected name is relative to the line's folder, as the view and the log must give it.
    const std::string sheet = "Sheet \"data/VRX1_1d.csv\"";
    const std::vector<Case> cases = {
        {"missing", [](auto& line) { fs::remove(line.sheet("VRX1_1d")); }, "VRX1_1d",
         sheet + " not found"},
        {"no data folder", [](auto& line) { fs::remove_all(line.path() / "data"); }, "VRX1_1d",
         sheet + " not found"},
        {"a folder in its place",
         [](auto& line) {
             // The file has to go first, since a folder cannot be created under a name that a file
             // still holds.
             fs::remove(line.sheet("VRX1_1d"));
             fs::create_directory(line.sheet("VRX1_1d"));
         },
         "VRX1_1d", sheet + " cannot be read: it is not a file"},
        {"a link out of the line in its place",
         [](auto& line) {
             fs::remove(line.sheet("VRX1_1d"));
             fs::create_symlink("/etc/passwd", line.sheet("VRX1_1d"));
         },
         "VRX1_1d", sheet + " cannot be read: it is a link that leads out of its folder"},
        {"too large",
         [](auto& line) { line.write("data/VRX1_1d.csv", std::string(9 << 20, '\n')); }, "VRX1_1d",
         sheet + " cannot be read: it is larger than 8 MiB"},
        {"a line too long",
         [](auto& line) { line.write("data/VRX1_1d.csv", "a\n" + std::string(70000, 'x')); },
         "VRX1_1d", sheet + " cannot be read: line 2 is longer than 64 KiB"},
        {"a source part leaving the folder",
         [](auto& line) {
             // The topic from this file becomes the first part of the source, with "_1d" added:
             // a/b gives a/b_1d. Such a topic must be refused and not used as a path.
             line.write("drives/c/TalvorVRX/Kavrin.ini", "[M01]\r\nTopic=../../../etc/passwd\r\n");
         },
         "../../../etc/passwd_1d", ""},
        {"a source part with a folder",
         [](auto& line) { line.write("drives/c/TalvorVRX/Kavrin.ini", "[M01]\r\nTopic=a/b\r\n"); },
         "a/b_1d", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        testing::TempLine line;
        // Both files are kept from before the damage, so that the second stage can put back
        // exactly what was there.
        const std::string intact = line.read("data/VRX1_1d.csv");
        const std::string kavrin = line.read("drives/c/TalvorVRX/Kavrin.ini");
        row.spoil(line);
        HeadlessEventLoop loop;
        LineOptions panel{line.path(), {}};
        panel.use.panel = true; // a panel logs to the line's errors.log
        LineHost host(std::move(panel), loop);
        host.createControl();
        host.show();
        loop.runUntilIdle();
        host.show(); // the same failure again is not logged again
        loop.runUntilIdle();

        const auto view = host.describe();
        EXPECT_TRUE(view["reports"].empty()) << view["reports"].dump();
        // Asserted rather than expected, because the lines below read the first entry.
        ASSERT_EQ(view["diagnostics"].size(), 1u) << view["diagnostics"].dump();
        EXPECT_EQ(view["diagnostics"][0]["source"], row.source);
        const auto text = view["diagnostics"][0]["text"].get<std::string>();
        if (!row.text.empty()) {
            EXPECT_EQ(text, row.text);
        }
        EXPECT_EQ(text.find(line.path().string()), std::string::npos) << "named within the line";
        const auto logged = acquisitionLines(line.path() / "errors.log");
        ASSERT_EQ(logged.size(), 1u);
        // The log must carry the same text as the view, followed by the component and the source,
        // each set off by a tab.
        EXPECT_NE(logged[0].find("\t" + text + "\tDataAcquisition\t" + row.source),
                  std::string::npos)
            << logged[0];

        // Mended, the sheet is read again and says so.
        fs::remove_all(line.path() / "data");
        // The folder is built anew for all cases alike, whether the sheet was missing, a folder, a
        // link or too large. Removing a link deletes only the link and leaves its target alone.
        fs::create_directories(line.path() / "data");
        line.write("data/VRX1_1d.csv", intact);
        line.write("drives/c/TalvorVRX/Kavrin.ini", kavrin);
        host.destroyControl(); // the topic is read at start-up
        host.createControl();
        host.show();
        loop.runUntilIdle();
        EXPECT_TRUE(host.describe()["diagnostics"].empty());
        if (row.text.empty())
            continue; // the refused source part is not in use any more
        const auto after = acquisitionLines(line.path() / "errors.log");
        // The first entry is still the failure from before; the recovery adds exactly one more.
        ASSERT_EQ(after.size(), 2u);
        // The recovery is logged with a code of 0 and repeats the earlier text, so the line can be
        // matched with the failure it ends.
        EXPECT_NE(after[1].find("\t0\t0x00000000\tReadable again (was: " + text +
                                ")\tDataAcquisition\t" + row.source),
                  std::string::npos)
            << after[1];
    }
}

} // namespace
} // namespace rotavist::platform
