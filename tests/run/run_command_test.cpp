// `rotavist run` end to end: the built command as a child process on Qt's offscreen platform,
// on private copies of the sample line.
#include "support/child_process.h"
#include "support/temp_line.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace rotavist::testing {
namespace {

using namespace std::chrono_literals;

// Takes the display variables away from the child, so that a desktop or a Qt platform the tests
// themselves run under does not give it a display after all.
const ChildProcess::Environment kNoDisplay = {{"DISPLAY", std::nullopt},
                                              {"WAYLAND_DISPLAY", std::nullopt},
                                              {"QT_QPA_PLATFORM", std::nullopt}};

// Lists path and size together, with 0 for folders, so a file added, removed or changed in size
// makes two listings differ. The set puts them in one order, whatever order the directory is read
// in.
std::set<std::string> filesOf(const std::filesystem::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files.insert(std::filesystem::relative(entry.path(), folder).string() + " " +
                     std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
    return files;
}

// The mean difference of the colour channels of two images of one size, 0 to 255.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                   std::abs(p.blue() - q.blue());
        }
    // Three channels are summed for each pixel, hence the 3: black against white gives 255, and
    // two equal images give 0.
    return sum / (3.0 * a.width() * a.height());
}

class RunCommand : public ::testing::Test {
protected:
    // Qt's offscreen platform with one screen of that size, as its configuration file sets it.
    ChildProcess::Environment offscreen(int width, int height) {
        // Lies in the output folder, not in the line, so that it does not show up when a test
        // compares the line's files before and after.
        const auto config = output.path() / "screens.json";
        writeFile(config, "{\"screens\": [{\"name\": \"panel\", \"x\": 0, \"y\": 0, \"width\": " +
                              std::to_string(width) + ", \"height\": " + std::to_string(height) +
                              "}]}");
        return {{"DISPLAY", std::nullopt},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"QT_QPA_PLATFORM", "offscreen:configfile=" + config.string()}};
    }

    std::vector<std::string> run(std::vector<std::string> more) {
        // The fixed arguments come first and a test's own follow them.
        std::vector<std::string> arguments = {ROTAVIST_BINARY, "run", "--line",
                                              line.path().string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
    TempLine line;
    TemporaryDirectory output;
};

TEST_F(RunCommand, WithoutADisplayFailsWithTheReason) {
    // Lack of a display ends with 1, while bad input ends with 2. The line must stay untouched, so
    // no log may appear in it.
    ChildProcess child(run({}), kNoDisplay);
    EXPECT_EQ(child.finish(), 1);
    EXPECT_NE(child.error().find("<3>rotavist run: no display can be opened: neither DISPLAY"),
              std::string::npos)
        << child.error();
    EXPECT_FALSE(std::filesystem::exists(line.path() / "errors.log"));
}

TEST_F(RunCommand, FullScreenFitsTheWholeFrameOnASmallerScreen) {
    const auto before = filesOf(line.path());
    const auto shot = output.path() / "screen.png";
    ChildProcess child(run({"--fullscreen", "--hide-cursor", "--screenshot", shot.string()}),
                       offscreen(1024, 768));
    ASSERT_EQ(child.finish(), 0) << child.error();
    EXPECT_EQ(filesOf(line.path()), before); // nothing written into the line
    const QImage screen(QString::fromStdString(shot.string()));
    ASSERT_EQ(screen.size(), QSize(1024, 768));

    // The 1280 × 1024 frame, scaled by 0.75 and centred: black bands left and right.
    const auto full = output.path() / "full.png";
    ChildProcess snapshot(
        {ROTAVIST_BINARY, "snapshot", "--line", line.path().string(), "--out", full.string()}, {});
    ASSERT_EQ(snapshot.finish(), 0) << snapshot.error();
    // The reference is the snapshot command's frame brought to the size expected on the screen:
    // the height limits the scale, 768 / 1024 = 0.75 against 1024 / 1280 = 0.8, and 1280 * 0.75 =
    // 960.
    const QImage frame = QImage(QString::fromStdString(full.string()))
                             .scaled(960, 768, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    // The 64 columns left over are split evenly, so the frame starts at x = 32. The two were
    // scaled by different ways, so a small mean difference is allowed rather than asking for equal
    // pixels.
    const QImage shown = screen.copy(32, 0, 960, 768).convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(meanDifference(shown, frame), 8.0);
    // The footer's last key, the exit key, as its own check.
    const QRect exitKey(880, 700, 80, 68);
    // The key covers 5440 of 737280 pixels, under one per cent. Even entirely wrong it would move
    // the mean of the whole frame by less than 2 and go unnoticed there.
    EXPECT_LT(meanDifference(shown.copy(exitKey), frame.copy(exitKey)), 8.0);
    // The bands cover x 0 to 31 and 992 to 1023; one point is taken from each.
    EXPECT_EQ(QColor(screen.pixel(10, 400)), QColor(Qt::black));
    EXPECT_EQ(QColor(screen.pixel(1013, 400)), QColor(Qt::black));
}

TEST_F(RunCommand, AWindowLargerThanTheScreenIsShrunkToFitIt) {
    const auto shot = output.path() / "window.png";
    ChildProcess child(run({"--screenshot", shot.string()}), offscreen(800, 600));
    ASSERT_EQ(child.finish(), 0) << child.error();
    // The height limits again: 600 / 1024 = 0.586, and 1280 times that is 750, which fits into
    // 800.
    EXPECT_EQ(QImage(QString::fromStdString(shot.string())).size(), QSize(750, 600));
}

TEST_F(RunCommand, SigtermEndsItCleanly) {
    ChildProcess child(run({}), offscreen(1280, 1024));
    // The signal must wait until the command says it is up; sent earlier, it could end the process
    // by the system's default action, without the orderly exit checked here.
    ASSERT_TRUE(child.waitForError("rotavist run: showing line", 30s)) << child.error();
    child.signal(SIGTERM);
    EXPECT_EQ(child.finish(), 0) << child.error();
    EXPECT_NE(child.error().find("<6>rotavist run: ending on signal 15"), std::string::npos);
    EXPECT_NE(child.error().find("<6>rotavist run: ended"), std::string::npos);
}

TEST_F(RunCommand, ReportsAndShiftChangesAreJournalLines) {
    // Without its variables the line produces error reports at start-up, which the comparison
    // below needs.
    std::filesystem::remove(line.path() / "variables.json");
    line.write("languages/de.json", "{broken"); // a note at start-up, in the log's form
    const auto shot = output.path() / "screen.png";
    ChildProcess child(run({"--screenshot", shot.string()}), offscreen(1280, 1024));
    ASSERT_EQ(child.finish(), 0) << child.error();
    const auto& said = child.error();
    EXPECT_NE(said.find("<6>shift 1\n"), std::string::npos) << said;
    // Each report: one line with the error priority, as the line's log records it.
    const auto log = line.read("errors.log");
    ASSERT_FALSE(log.empty());
    std::size_t reports = 0;
    // Goes through the log line by line and relies on the last one ending in a newline too: the
    // position then moves just past it and reaches the log's size. The search includes the
    // priority before and the newline after, so a report must fill the rest of a journal line, not
    // just occur in one.
    for (std::size_t at = 0; at < log.size();) {
        const auto end = log.find('\n', at);
        EXPECT_NE(said.find("<3>" + log.substr(at, end - at) + "\n"), std::string::npos)
            << log.substr(at, end - at);
        ++reports;
        at = end + 1;
    }
    // Makes sure the loop compared several reports.
    EXPECT_GT(reports, 3u);
}

TEST_F(RunCommand, BadInputEndsWithTwo) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        const char* says;
    };
    // The footer key 11 is refused while the options are parsed, so its message is matched without
    // the command's own prefix; key 4 is within range and is refused only once the machine's
    // footer is known.
    const Row rows[] = {
        {"no such screen", run({"--screen", "3"}),
         "<3>rotavist run: --screen 3: there is 1 screen"},
        {"no such line",
         {ROTAVIST_BINARY, "run", "--line", "/nonexistent"},
         "<3>rotavist run: line directory '/nonexistent'"},
        {"malformed --set", run({"--set", "nonsense"}), "<3>rotavist run: --set 'nonsense'"},
        {"no such footer key", run({"--report-key", "11"}), "--report-key: Value 11 not in range"},
        {"a footer key not in use", run({"--report-key", "4"}),
         "<3>rotavist run: --report-key 4: footer key 4 is not in use on this machine"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A working screen is supplied, so that the failure comes from the arguments and not from
        // a missing display.
        ChildProcess child(row.arguments, offscreen(1280, 1024));
        EXPECT_EQ(child.finish(), 2);
        EXPECT_NE(child.error().find(row.says), std::string::npos) << child.error();
    }
}

} // namespace
} // namespace rotavist::testing
