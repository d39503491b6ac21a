// line.json: the settings a line's host takes from it, and the values it refuses.
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_host.h"
#include "rotavist/platform/line/line_platform.h"
#include "support/counting_sink.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

class LineSettingsTest : public ::testing::Test {
protected:
    // Builds a new platform for each call, so a line.json rewritten in between is read afresh. The
    // settings are returned by value, because the platform they come from is gone when the call
    // ends.
    LineSettings settings() { return LinePlatform(line.path(), loop).settings(); }
    testing::TempLine line;
    HeadlessEventLoop loop;
};

TEST_F(LineSettingsTest, FontSubstitutesDefaultToTheCondensedDejaVuForLucida) {
    using Map = std::map<std::string, std::string>;
    // The default holds only while the key is absent. A table in line.json replaces it as a whole:
    // with Tahoma alone, Lucida is no longer mapped, and an empty table switches the mapping off.
    EXPECT_EQ(settings().fontSubstitutes, (Map{{"Lucida Sans Unicode", "DejaVu Sans Condensed"}}));
    line.write("line.json", R"({"fontSubstitutes": {"Tahoma": "DejaVu Sans"}})");
    EXPECT_EQ(settings().fontSubstitutes, (Map{{"Tahoma", "DejaVu Sans"}}))
        << "the line's own table";
    line.write("line.json", R"({"fontSubstitutes": {}})");
    EXPECT_TRUE(settings().fontSubstitutes.empty()) << "no mapping at all";
}

TEST_F(LineSettingsTest, MalformedFontSubstitutesAreALineError) {
    // In turn: an array instead of an object, a target that is no string, an empty target and an
    // empty font name.
    for (const char* table : {R"([1])", R"({"Tahoma": 3})", R"({"Tahoma": ""})", R"({"": "X"})"}) {
        SCOPED_TRACE(table);
        line.write("line.json", std::string(R"({"fontSubstitutes": )") + table + "}");
        // The exception is caught by hand because its text is checked too: it must name the
        // setting at fault.
        try {
            settings();
            ADD_FAILURE() << "accepted";
        } catch (const LineError& e) {
            EXPECT_NE(std::string(e.what()).find("fontSubstitutes must map font names"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(LineSettingsTest, TheErrorLogIsKeptBelowTheSizeOfTheLine) {
    EXPECT_EQ(settings().errorLogMaxBytes, 1024u * 1024u);

    // 4096 is the smallest size accepted, which keeps the number of reports needed to fill the log
    // low.
    line.write("line.json", R"({"errorLogMaxBytes": 4096})");
    LinePlatform platform(line.path(), loop, {.panel = true, .log = {}, .errors = nullptr});
    const auto reporter = platform.createErrorMessageComponent();
    // The 200 reports together outgrow 4096 bytes, so the log has to be moved to errors.log.1 at
    // least once on the way.
    for (int i = 0; i < 200; ++i) {
        std::vector<Value> args{Value(6.0), Value("Overflow " + std::to_string(i)),
                                Value("Rotavist"), Value("HoleDaten")};
        reporter->callByName("ErrMessage", args);
    }
    EXPECT_LE(std::filesystem::file_size(line.path() / "errors.log"), 4096u);
    EXPECT_TRUE(std::filesystem::exists(line.path() / "errors.log.1"));
}

// The start-up's notes on the language tables go through the line's one log, bound and all.
TEST_F(LineSettingsTest, LanguageNotesKeepTheErrorLogBelowTheSizeOfTheLine) {
    line.write("line.json", R"({"errorLogMaxBytes": 4096, "language": "de"})");
    line.write("languages/de.json", "{");
    // With its newline the earlier log has 4001 bytes, which leaves 95 before the limit. The note
    // on the broken language table does not fit into that, so it must start a new file.
    const std::string earlier(4000, 'x');
    line.write("errors.log", earlier + "\n");
    {
        // The host lives in a block of its own and is gone before the files are measured.
        LineOptions panel{line.path(), {}};
        // The line's errors.log is written in panel use, so the flag is needed for the test to
        // have a log at all.
        panel.use.panel = true;
        LineHost host(std::move(panel), loop);
    }
    EXPECT_LE(std::filesystem::file_size(line.path() / "errors.log"), 4096u);
    EXPECT_NE(line.read("errors.log").find("de.json' is not valid"), std::string::npos);
    // The old log is moved whole: errors.log.1 has exactly the 4001 bytes from before, neither cut
    // nor added to.
    EXPECT_EQ(std::filesystem::file_size(line.path() / "errors.log.1"), earlier.size() + 1);
}

TEST_F(LineSettingsTest, AnErrorLogSizeThatIsNoWholeNumberOfBytesIsRefused) {
    // The value 100 lies below the lower bound and 1099511627777 is one above the upper. A null is
    // refused too and does not count as an absent key.
    for (const char* value : {"-1", "1.5", "\"1M\"", "100", "1099511627777", "null"}) {
        SCOPED_TRACE(value);
        line.write("line.json", std::string(R"({"errorLogMaxBytes": )") + value + "}");
        try {
            settings();
            ADD_FAILURE() << "accepted";
        } catch (const LineError& e) {
            EXPECT_NE(std::string(e.what()).find(
                          "errorLogMaxBytes must be a whole number from 4096 to 1099511627776"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(LineSettingsTest, TheSettleTimeOfSheetsWrittenInPlaceIsTheLines) {
    EXPECT_EQ(LinePlatform(line.path(), loop).settings().sheetSettleMs, 150u);
    // The accepted range starts at 0, which is used further down, and 10001 is already too long. A
    // number in quotes is no number here.
    for (const char* value : {"-1", "0.5", "10001", "\"150\""}) {
        SCOPED_TRACE(value);
        line.write("line.json", std::string(R"({"sheetSettleMs": )") + value + "}");
        // The refusal comes from the constructor, so a platform with a bad setting never exists.
        EXPECT_THROW(LinePlatform(line.path(), loop), LineError);
    }

    // Without a settle time a sheet written in place is read at once, as by a rename.
    line.write("line.json", R"({"sheetSettleMs": 0})");
    LinePlatform platform(line.path(), loop);
    testing::CountingSink sink;
    const auto object = platform.createSheetObject(rotavist::testing::shared(sink));
    object->Open("VRX1_1d!D13-E22", 0, 5000);
    // Delivers the first event, for the sheet as it was opened; the second must come from the
    // write below.
    loop.runUntilIdle();
    // The same text is written back, so it is the write itself that counts, not a difference in
    // the content.
    line.write("data/VRX1_1d.csv", line.read("data/VRX1_1d.csv"));
    loop.runUntilIdle(); // runs no timers
    EXPECT_EQ(sink.events, 2);
}

// line.json and variables.json are read as the sheets are: a link is followed only to a file of
// its own folder, and what a file outside the line holds is never quoted.
TEST_F(LineSettingsTest, LinksOutOfTheLineAreRefusedWithoutQuotingWhatTheyLeadTo) {
    const testing::TemporaryDirectory elsewhere;
    testing::writeFile(elsewhere.path() / "passwd", "root:x:0:0:root:/root:/bin/bash\n");
    for (const char* file : {"line.json", "variables.json"}) {
        SCOPED_TRACE(file);
        // Each file gets a line of its own, so the other one is intact and cannot be the cause of
        // the refusal.
        const testing::TempLine own;
        std::filesystem::remove(own.path() / file);
        std::filesystem::create_symlink(elsewhere.path() / "passwd", own.path() / file);
        try {
            LinePlatform platform(own.path(), loop);
            FAIL() << "followed out of the line";
        } catch (const LineError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("is a link that leads out of its folder"), std::string::npos)
                << text;
            // The target's text starts with this word, so finding it would mean that the message
            // repeats what the file holds.
            EXPECT_EQ(text.find("root"), std::string::npos) << text;
        }
        // One beside it in the line's own folder is followed.
        std::filesystem::remove(own.path() / file);
        // The link's target is a bare file name, which is resolved from the link's own folder and
        // therefore stays inside the line.
        own.write(std::string("kept-") + file, "{}");
        std::filesystem::create_symlink(std::string("kept-") + file, own.path() / file);
        EXPECT_NO_THROW(LinePlatform(own.path(), loop));
    }
}

// A panel's errors.log that is a link out of the line is not written through: the log goes to
// standard error only, and says why.
TEST_F(LineSettingsTest, AnErrorLogLinkedOutOfTheLineIsNotWrittenThrough) {
    const testing::TemporaryDirectory elsewhere;
    const auto target = elsewhere.path() / "shadow";
    testing::writeFile(target, "kept\n");
    // The link has to be there before the platform is built, so that the log meets it from the
    // start.
    std::filesystem::create_symlink(target, line.path() / "errors.log");
    ::testing::internal::CaptureStderr();
    {
        // The block ends the platform's life before the captured output is fetched, so whatever it
        // writes on its way out is included.
        LinePlatform platform(line.path(), loop, {.panel = true, .log = {}, .errors = nullptr});
        platform.logNote(5, "a note", "Test");
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // An unchanged target is the main point: not a byte may arrive through the link.
    EXPECT_EQ(testing::readFile(target), "kept\n");
    EXPECT_NE(errors.find("a link that leads out of its folder"), std::string::npos) << errors;
    EXPECT_NE(errors.find("a note"), std::string::npos) << errors;
}

} // namespace
} // namespace rotavist::platform
