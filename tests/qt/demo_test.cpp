/*
 * Runs the snapshot and the demo inside the test process, called with arguments as a main function
 * would pass them, and judges them by what they leave: the exit status, the picture file and the
 * text on the standard streams. Most tests take options from the fixture, change one thing, run,
 * and then load the PNG or read the captured text. A snapshot that fails ends with 2; a demo that
 * finds no display ends with 1, unless it shows the bundled sample, when it writes a snapshot and
 * ends with 0. The rule for when a demo simulates is checked without running one.
 */
#include "qt_test_support.h"
#include "rotavist/qt/demo.h"

#include <QDir>

namespace rotavist::qt::testing {
namespace {

class SnapshotTest : public ::testing::Test {
protected:
    // First, so the loop's watcher and the widgets find it.
    QApplication& app = application();

    int snapshot(SnapshotOptions options) {
        static char name[] = "rotavist";
        // The list ends with a null pointer that the count of 1 leaves out, as it does for main.
        char* argv[] = {name, nullptr};
        return runSnapshot(1, argv, options);
    }
    SnapshotOptions on(const std::filesystem::path& lineDir) {
        SnapshotOptions options;
        options.line.lineDir = lineDir;
        // The picture goes to a directory apart from the line's, so a run adds nothing to the
        // files the line is read from.
        options.out = output.path() / "frame.png";
        return options;
    }

    TempLine line;
    TemporaryDirectory output;
};

TEST_F(SnapshotTest, WritesOneFrameAtTheControlsSize) {
    struct Row {
        const char* name;
        std::int16_t resolution;
        QSize size;
    };
    const Row rows[] = {
        {"1280", 1280, {1280, 1024}}, {"1024", 1024, {1024, 768}}, {"800", 800, {800, 600}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto options = on(line.path());
        options.line.variables = {{"parameter<.aufloesung>", Value(row.resolution)}};
        // The rows share one output path, so the status has to be asserted first: after a failed
        // run the picture of the row before would still lie there and be measured instead.
        ASSERT_EQ(snapshot(options), 0);
        const QImage frame(QString::fromStdString(options.out.string()));
        EXPECT_EQ(frame.size(), row.size);
    }
}

TEST_F(SnapshotTest, ActionsRunBeforeTheFrame) {
    auto options = on(line.path());
    platform::OperatorAction press;
    press.kind = platform::OperatorAction::Kind::Press;
    press.key = 3;
    options.actions = {press};
    ASSERT_EQ(snapshot(options), 0);
    const QImage frame(QString::fromStdString(options.out.string()));
    // Key 3 (left 561) shows pressed, key 1 (left 649) released.
    EXPECT_EQ(QColor(frame.pixel(565, 167)), QColor(0, 176, 176));
    // Both points lie 4 px right of their key's left edge (561 + 4 and 649 + 4) and at the same
    // height, so the colours differ by the pressed state and not by the place looked at.
    EXPECT_EQ(QColor(frame.pixel(653, 167)), QColor(0, 128, 128));
}

TEST_F(SnapshotTest, BadInputEndsWithTwo) {
    {
        SCOPED_TRACE("no such line");
        ::testing::internal::CaptureStderr();
        // Nothing creates this folder, so the run has to stop at the line directory.
        EXPECT_EQ(snapshot(on(output.path() / "nowhere")), 2);
        const auto error = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find("rotavist snapshot: line directory"), std::string::npos) << error;
    }
    {
        SCOPED_TRACE("no such key");
        auto options = on(line.path());
        platform::OperatorAction press;
        press.kind = platform::OperatorAction::Kind::Press;
        // The line itself is good here; the action fails, and the message has to name the key that
        // was asked for.
        press.key = 9;
        options.actions = {press};
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(snapshot(options), 2);
        const auto error = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find("SchichtTaste(9)"), std::string::npos) << error;
    }
    // The values next to 800 and 1280 show that a class has to match exactly: 801 is not taken for
    // 800, nor 1279 for 1280.
    for (const std::int16_t resolution : {801, 900, 1279}) {
        SCOPED_TRACE("no height at class " + std::to_string(resolution));
        auto options = on(line.path());
        options.line.variables = {{"parameter<.aufloesung>", Value(resolution)}};
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(snapshot(options), 2);
        const auto error = ::testing::internal::GetCapturedStderr();
        // The pictures of such a class are missing as well; their messages come first.
        EXPECT_TRUE(error.ends_with(
            "\nrotavist snapshot: the control is 0 pixels high at resolution class " +
            std::to_string(resolution) +
            " (only 800, 1024 and 1280 have a height); no frame "
            "written\n"))
            << error;
        // No earlier case in this test has written a picture, so a file found here could only come
        // from a run that was meant to write none.
        EXPECT_FALSE(std::filesystem::exists(options.out));
    }
    {
        SCOPED_TRACE("output cannot be written");
        auto options = on(line.path());
        // The parent folder does not exist and must not be made by the run; the whole message is
        // compared, the system's reason included.
        options.out = output.path() / "no_folder" / "frame.png";
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(snapshot(options), 2);
        const auto error = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(error, "rotavist snapshot: cannot write '" + options.out.string() +
                             "': No such file or directory\n");
    }
}

TEST_F(SnapshotTest, DemoWithoutDisplayWritesASnapshotOfTheSampleInstead) {
    // The tests run on the offscreen platform: no window can be seen there.
    const QByteArray temp = qgetenv("TMPDIR");
    // The demo puts its snapshot into the temporary directory. Pointing that at the fixture's own
    // folder lets the test check the place and has the files removed with it.
    qputenv("TMPDIR", QByteArray::fromStdString(output.path().string()));
    DemoOptions options;
    options.line.lineDir = line.path();
    options.bundledSample = true;
    static char name[] = "rotavist";
    char* argv[] = {name, nullptr};
    const auto demo = [&] {
        ::testing::internal::CaptureStdout();
        // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a lambda that
        // returns a string cannot do.
        EXPECT_EQ(runDemo(1, argv, options), 0);
        return ::testing::internal::GetCapturedStdout();
    };
    const auto first = demo();
    // The second demo runs while the first one's file is still there, so a fixed file name would
    // show up as two equal paths.
    const auto second = demo();
    // The environment belongs to the whole process, so it is put back before any check, for the
    // tests that run later. An empty value is taken to mean that the variable was not set.
    if (temp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", temp);

    const auto written = [&](const std::string& said) {
        EXPECT_NE(said.find("No display can be opened"), std::string::npos) << said;
        const auto at = said.find("Snapshot: ");
        EXPECT_NE(at, std::string::npos) << said;
        // The path starts after the 10 characters of "Snapshot: " and ends before the line break.
        // With the label at 40 and the break at 70, it starts at 50 and is 20 characters long.
        const std::string file = said.substr(at + 10, said.find('\n', at) - at - 10);
        EXPECT_EQ(std::filesystem::path(file).parent_path(), output.path());
        EXPECT_EQ(QImage(QString::fromStdString(file)).size(), QSize(1280, 1024)) << file;
        return file;
    };
    EXPECT_NE(written(first), written(second)) << "each demo writes a file of its own";
}

TEST(Demo, SimulatesANamedLineOnlyWhenAsked) {
    TempLine named;
    struct Row {
        const char* name;
        bool bundledSample;
        // Empty when neither option was given: then the bundled sample simulates and a named line
        // does not. A value given decides for either kind of line.
        std::optional<bool> asked;
        bool simulates;
    };
    const Row rows[] = {
        {"bundled sample", true, std::nullopt, true},
        {"bundled sample, --no-simulate", true, false, false},
        {"named line", false, std::nullopt, false},
        {"named line, --simulate", false, true, true},
        {"named line, --no-simulate", false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DemoOptions options;
        options.line.lineDir = named.path();
        options.bundledSample = row.bundledSample;
        options.simulate = row.asked;
        EXPECT_EQ(demoSimulates(options), row.simulates);
    }
}

TEST_F(SnapshotTest, DemoWithoutDisplayOnAnyOtherLineFails) {
    DemoOptions options;
    options.line.lineDir = line.path();
    static char name[] = "rotavist";
    char* argv[] = {name, nullptr};
    ::testing::internal::CaptureStderr();
    const int status = runDemo(1, argv, options);
    const auto said = ::testing::internal::GetCapturedStderr();
    // No snapshot takes the window's place for a line the user named: the demo fails with 1, where
    // a failed snapshot ends with 2.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(said, "<3>rotavist demo: no display can be opened: the display could not be "
                    "opened\n");
}

} // namespace
} // namespace rotavist::qt::testing
