/*
 * Checks an object that watches one CSV sheet, raises an event through its sink when the sheet
 * changes, and hands out the cell ranges its link text names. A test writes sheets into a
 * temporary directory, opens a link and runs a headless loop until it is idle; events arrive
 * during that run, not inside Open. The number in cell E22 marks each version of the sheet, so a
 * read shows which version it came from. Later tests put several objects on one sheet to check
 * what they share.
 */
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/events/headless_event_loop.h"

#include "acquisition_test_support.h"
#include "support/counting_sink.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using rotavist::Failure;
using rotavist::Value;
using rotavist::platform::HeadlessEventLoop;
using rotavist::platform::Sheet;
using rotavist::platform::SheetLocations;
using rotavist::testing::CountingSink;
using rotavist::testing::expectAcquisitionFailure;
using rotavist::testing::replaceFile;
using rotavist::testing::TemporaryDirectory;
using rotavist::testing::writeFile;
namespace err = rotavist::err;

constexpr std::int32_t kInterval = 5000;
// Two ranges: index 0 is the single cell B7, index 1 the pair B8 and C8.
constexpr const char* kShiftLink = "VRX1_3d!B7,B8-C8";
// One range of two columns and ten rows, so E22 is its cell at column 1, row 9, counted from 0.
constexpr const char* kDataLink = "VRX1_3d!D13-E22";

// A sheet as the line writes it; `summary` goes to E22 so that rewrites can be told apart.
std::string sheetText(double summary, const std::string& date = "2026-12-21") {
    std::string text;
    for (int row = 1; row <= 22; ++row) {
        // Rows without a branch here still get their line end, which keeps line numbers equal to
        // sheet rows.
        if (row == 7) {
            text += "Date," + date;
        } else if (row == 8) {
            text += "Shift,06:00:00,14:00:00";
        } else if (row >= 13 && row <= 20) {
            // Three commas leave A to C empty, so the count lands in D and the duration in E. Row
            // 13 has count 0 and row 20 has (20 - 13) * 50 = 350.
            text += ",,," + std::to_string((row - 13) * 50) + ",01:00:00";
        } else if (row == 22) {
            // std::to_string writes six decimals, so 143.7 stands in the sheet as 143.700000.
            text += ",,,Average," + std::to_string(summary);
        }
        text += "\r\n";
    }
    return text;
}

// Gives each test its own directory, loop, counting sink and closed object. Members are built in
// the order declared and destroyed in reverse, so the order below matters: the paths derive from
// the directory, and the object goes before the sink and loop it was given.
class SheetDataAcquisition : public ::testing::Test {
protected:
    using Object = rotavist::platform::SheetDataAcquisition;

    // Runs after the member initialisers, so the object is made before its directories exist; they
    // need to be there only by the time a test writes a sheet.
    SheetDataAcquisition() {
        fs::create_directories(locations.dataDir);
        fs::create_directories(locations.archiveDir());
    }

    // Reads E22 through the object. This holds only while the object is open on a link whose first
    // range is D13-E22; a failing ReadRange throws out of it.
    double summary() {
        Value data;
        object->ReadRange(0, data, -1, 1, 0);
        return data.at(1, 9).toDouble();
    }

    TemporaryDirectory directory;
    SheetLocations locations{directory.path() / "data", directory.path() / "archive"};
    fs::path sheet = locations.dataDir / "VRX1_3d.csv";
    HeadlessEventLoop loop;
    CountingSink sink;
    // The rewrites of these tests are whole at once; settling has tests of its own.
    std::unique_ptr<Object> object =
        std::make_unique<Object>(loop, locations, rotavist::testing::shared(sink),
                                 rotavist::platform::SheetReading{std::chrono::milliseconds(0)});
};

TEST_F(SheetDataAcquisition, EventFollowsOpenOnTheLoopWhenTheSheetExists) {
    writeFile(sheet, sheetText(1));
    object->Open(kDataLink, 0, kInterval);
    EXPECT_EQ(sink.events, 0) << "never inside Open";
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 1);
    // A second run with an unchanged sheet must not repeat the event.
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 1);
    EXPECT_EQ(summary(), 1);
}

TEST_F(SheetDataAcquisition, MissingSheetIsAnnouncedOnceThenAgainWhenItAppears) {
    object->Open(kDataLink, 0, kInterval);
    EXPECT_EQ(sink.events, 0) << "never inside Open";
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 1);
    // The failure is expected from ReadRange, not from Open: a missing sheet is a state the object
    // can be open in.
    Value data("kept");
    expectAcquisitionFailure([&] { object->ReadRange(0, data, -1, 1, 0); }, err::kFileNotFound,
                             "Sheet \"" + sheet.string() + "\" not found");
    // Still missing, which is no change and so gives no further event.
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 1);
    writeFile(sheet, sheetText(2));
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 2);
    EXPECT_EQ(summary(), 2);
}

TEST_F(SheetDataAcquisition, EachRewriteRaisesOneEventWithTheNewData) {
    writeFile(sheet, sheetText(1));
    object->Open(kDataLink, 0, kInterval);
    loop.runUntilIdle();
    writeFile(sheet, sheetText(2));
    loop.runUntilIdle();
    // One event for the opening and one for the rewrite.
    EXPECT_EQ(sink.events, 2);
    EXPECT_EQ(summary(), 2);
    writeFile(sheet, sheetText(3));
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 3);
    EXPECT_EQ(summary(), 3);
}

TEST_F(SheetDataAcquisition, ReplacementByRenameRaisesOneEvent) {
    writeFile(sheet, sheetText(1));
    object->Open(kDataLink, 0, kInterval);
    loop.runUntilIdle();
    // Written beside the sheet, so the rename stays within one file system and replaces the sheet
    // in a single step. The temporary file itself must raise nothing, which the total of 2 below
    // confirms.
    const fs::path temporary = locations.dataDir / ".VRX1_3d.csv.tmp";
    writeFile(temporary, sheetText(2));
    fs::rename(temporary, sheet);
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 2);
    EXPECT_EQ(summary(), 2);
}

// The opening and two rewrites all happen before the loop runs. They fold into one event, and the
// read that follows gives the last text, 3, not the one present at Open.
TEST_F(SheetDataAcquisition, ChangesBeforeTheEventIsDeliveredRaiseOneEvent) {
    writeFile(sheet, sheetText(1));
    object->Open(kDataLink, 0, kInterval);
    writeFile(sheet, sheetText(2));
    writeFile(sheet, sheetText(3));
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 1);
    EXPECT_EQ(summary(), 3);
}

TEST_F(SheetDataAcquisition, SheetIsReadOncePerChange) {
    writeFile(sheet, sheetText(1));
    object->Open(kDataLink, 0, kInterval);
    loop.runUntilIdle();
    EXPECT_EQ(summary(), 1);
    writeFile(sheet, sheetText(2));
    // The file already holds 2, but the object answers from its earlier read until the loop has
    // delivered the change.
    EXPECT_EQ(summary(), 1) << "the change is not delivered yet";
    loop.runUntilIdle();
    EXPECT_EQ(summary(), 2);
}

TEST_F(SheetDataAcquisition, NoEventAfterClose) {
    writeFile(sheet, sheetText(1));
    object->Open(kDataLink, 0, kInterval);
    // The event of the opening is still pending here; Close has to drop it as well as end the
    // watch on the sheet.
    object->Close();
    loop.runUntilIdle();
    writeFile(sheet, sheetText(2));
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 0);
}

TEST_F(SheetDataAcquisition, NoEventAfterDestruction) {
    writeFile(sheet, sheetText(1));
    object->Open(kDataLink, 0, kInterval);
    // As with Close, but the object is gone altogether, so nothing left in the loop may still
    // reach the sink through it.
    object.reset();
    loop.runUntilIdle();
    writeFile(sheet, sheetText(2));
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 0);
}

TEST_F(SheetDataAcquisition, NoEventAfterCloseInAnotherObjectsEvent) {
    writeFile(sheet, sheetText(1));
    CountingSink otherSink;
    Object other(loop, locations, rotavist::testing::shared(otherSink));
    object->Open(kShiftLink, 0, kInterval);
    other.Open(kDataLink, 0, kInterval);
    // Both objects have an event due when the loop starts. The first one's handler closes the
    // other, whose event must then be dropped although it was due in the same run. The test relies
    // on the first opened object being served first.
    sink.onEvent = [&] { other.Close(); };
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 1);
    EXPECT_EQ(otherSink.events, 0);
}

TEST_F(SheetDataAcquisition, ReopenedObjectRaisesOnlyTheEventOfItsNewOpening) {
    writeFile(sheet, sheetText(1));
    object->Open(kDataLink, 0, kInterval);
    object->Close();
    // Two openings but one event: the one pending from the first must not survive the Close and be
    // counted for the second.
    object->Open(kShiftLink, 0, kInterval);
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 1);
    Value date;
    object->ReadRange(0, date, -1, 1, 0);
    // Shows that the new link is in force: its range 0 is the date in B7, while under the old link
    // the first cell would be the number in D13.
    EXPECT_EQ(date.at(0, 0).kind(), Value::Kind::Date);
}

TEST_F(SheetDataAcquisition, RemovedSheetIsAnnouncedAndCannotBeRead) {
    writeFile(sheet, sheetText(1));
    object->Open(kDataLink, 0, kInterval);
    loop.runUntilIdle();
    fs::remove(sheet);
    loop.runUntilIdle();
    // Removal counts as a change, so it adds one event to that of the opening.
    EXPECT_EQ(sink.events, 2);
    Value data("kept");
    expectAcquisitionFailure([&] { object->ReadRange(0, data, -1, 1, 0); }, err::kFileNotFound,
                             "Sheet \"" + sheet.string() + "\" not found");
    // A failed read leaves the caller's value as it was.
    EXPECT_EQ(data, Value("kept"));
}

TEST_F(SheetDataAcquisition, RangesHaveTheShapesOfTheLink) {
    writeFile(sheet, sheetText(143.7));
    object->Open("VRX1_3d!B7,B8-C8,D13-E22", 0, kInterval);
    loop.runUntilIdle();
    Value date, times, record;
    object->ReadRange(0, date, -1, 1, 0);
    object->ReadRange(1, times, -1, 1, 0);
    object->ReadRange(2, record, -1, 1, 0);
    // Bounds count from 0, dimension 1 being columns and dimension 2 rows. A single cell still
    // comes as an array, with both bounds 0.
    EXPECT_EQ(date.upperBound(1), 0);
    EXPECT_EQ(date.upperBound(2), 0);
    // Dates are day numbers, 46377 being 2026-12-21, and times are fractions of a day, so 06:00 is
    // 0.25.
    EXPECT_EQ(date.at(0, 0), Value::date(46377.0));
    EXPECT_EQ(times.upperBound(1), 1);
    EXPECT_EQ(times.upperBound(2), 0);
    EXPECT_EQ(times.at(0, 0), Value::date(0.25));
    EXPECT_EQ(times.at(1, 0), Value::date(14.0 / 24));
    EXPECT_EQ(record.upperBound(1), 1);
    EXPECT_EQ(record.upperBound(2), 9);
    EXPECT_EQ(record.at(0, 0), Value(0.0));
    // Row index 7 is sheet row 13 + 7 = 20, the last with a count.
    EXPECT_EQ(record.at(0, 7), Value(350.0));
    EXPECT_EQ(record.at(1, 7), Value::date(1.0 / 24));
    // Row index 8 is sheet row 21, which sheetText leaves blank; it reads as empty, not as 0 or an
    // empty text.
    EXPECT_TRUE(record.at(1, 8).isEmpty());
    EXPECT_EQ(record.at(0, 9), Value("Average"));
    EXPECT_EQ(record.at(1, 9), Value(143.7));
}

TEST_F(SheetDataAcquisition, WritingReadCellsLeavesTheNextReadAsTheSheetSays) {
    writeFile(sheet, sheetText(143.7));
    object->Open(kDataLink, 0, kInterval);
    loop.runUntilIdle();
    Value first, second;
    object->ReadRange(0, first, -1, 1, 0);
    object->ReadRange(0, second, -1, 1, 0);
    // Changes one result only. Neither a result handed out earlier nor a later read may see it, so
    // the cells a caller can write must not be those the object keeps.
    first.set(1, 9, Value(0.0));
    EXPECT_EQ(second.at(1, 9), Value(143.7));
    Value third;
    object->ReadRange(0, third, -1, 1, 0);
    EXPECT_EQ(third.at(1, 9), Value(143.7));
    EXPECT_EQ(first.at(1, 9), Value(0.0));
}

TEST_F(SheetDataAcquisition, RangeIndexOutsideTheLinkFails) {
    writeFile(sheet, sheetText(1));
    object->Open(kShiftLink, 0, kInterval);
    loop.runUntilIdle();
    // The nearest indexes outside the valid 0 and 1, one on each side.
    for (const int index : {-1, 2}) {
        SCOPED_TRACE(index);
        Value data;
        expectAcquisitionFailure(
            [&] { object->ReadRange(index, data, -1, 1, 0); }, err::kSubscriptOutOfRange,
            "Range " + std::to_string(index) +
                " is not in link text \"VRX1_3d!B7,B8-C8\", which has 2 range(s) from 0");
        EXPECT_TRUE(data.isEmpty());
    }
}

TEST_F(SheetDataAcquisition, UnreadableSheetGivesItsFailureUntilRewritten) {
    writeFile(sheet, "\"unclosed\n");
    object->Open(kDataLink, 0, kInterval);
    loop.runUntilIdle();
    // A sheet that cannot be parsed is announced like any other; its fault comes out at ReadRange,
    // with another error number than a missing file has.
    EXPECT_EQ(sink.events, 1);
    Value data;
    expectAcquisitionFailure([&] { object->ReadRange(0, data, -1, 1, 0); },
                             err::kInvalidProcedureCall,
                             "Sheet \"" + sheet.string() +
                                 "\" cannot be read: line 1, column A: the quote is not closed");
    writeFile(sheet, sheetText(5));
    loop.runUntilIdle();
    EXPECT_EQ(summary(), 5);
}

TEST_F(SheetDataAcquisition, OpenTwiceFailsAndKeepsTheFirstLink) {
    writeFile(sheet, sheetText(1));
    object->Open(kDataLink, 0, kInterval);
    // The refusal names both links, the one in force and the one asked for.
    expectAcquisitionFailure(
        [&] { object->Open(kShiftLink, 0, kInterval); }, err::kInvalidProcedureCall,
        "The data-acquisition object is open already (on \"VRX1_3d!D13-E22\"); close "
        "it before opening \"VRX1_3d!B7,B8-C8\"");
    loop.runUntilIdle();
    // The refused call neither adds an event nor cancels the pending one, and summary() still
    // reads by the first link.
    EXPECT_EQ(sink.events, 1);
    EXPECT_EQ(summary(), 1);
}

TEST_F(SheetDataAcquisition, ObjectThatIsNotOpenRefusesCloseAndReadRange) {
    const std::string notOpen = "The data-acquisition object is not open";
    Value data;
    expectAcquisitionFailure([&] { object->Close(); }, err::kObjectNotSet, notOpen);
    expectAcquisitionFailure([&] { object->ReadRange(0, data, -1, 1, 0); }, err::kObjectNotSet,
                             notOpen);
    // The same refusals are expected after an Open and Close as on an object that was never
    // opened.
    writeFile(sheet, sheetText(1));
    object->Open(kDataLink, 0, kInterval);
    object->Close();
    expectAcquisitionFailure([&] { object->Close(); }, err::kObjectNotSet, notOpen);
    expectAcquisitionFailure([&] { object->ReadRange(0, data, -1, 1, 0); }, err::kObjectNotSet,
                             notOpen);
}

TEST_F(SheetDataAcquisition, FailedOpenLeavesTheObjectClosed) {
    writeFile(sheet, sheetText(1));
    // Two ways for Open to fail: a source part with a path separator, then a range whose end "E"
    // has no row number.
    expectAcquisitionFailure(
        [&] { object->Open("../VRX1_3d!D13-E22", 0, kInterval); }, err::kInvalidProcedureCall,
        "The source part of link text \"../VRX1_3d!D13-E22\" is not a plain file "
        "name: it contains a path separator");
    expectAcquisitionFailure(
        [&] { object->Open("VRX1_3d!D13-E", 0, kInterval); }, err::kInvalidProcedureCall,
        R"(Link text "VRX1_3d!D13-E": "E" is not a cell (columns A to ZZ, rows 1 to 65536))");
    // Close being refused proves that neither failed call left the object half open.
    expectAcquisitionFailure([&] { object->Close(); }, err::kObjectNotSet,
                             "The data-acquisition object is not open");
    object->Open(kDataLink, 0, kInterval);
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 1);
}

TEST_F(SheetDataAcquisition, ArchivedShiftIsReadFromTheArchive) {
    writeFile(locations.archiveDir() / "dM1_261220_02.csv", sheetText(7, "2026-12-20"));
    // The current sheet of the same machine exists too, with 1 in E22, so reading 7 shows that the
    // archive was used.
    writeFile(sheet, sheetText(1));
    object->Open("VRX1_F(dM1_261220_02)!D13-E22", 0, kInterval);
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 1);
    EXPECT_EQ(summary(), 7);
    EXPECT_EQ(object->sheetFile(), locations.archiveDir() / "dM1_261220_02.csv");
}

TEST_F(SheetDataAcquisition, SheetWhoseNameDiffersInCaseIsFound) {
    // Differs from the name the link leads to in both stem and extension.
    const fs::path other = locations.dataDir / "vrx1_3D.CSV";
    writeFile(other, sheetText(4));
    object->Open(kDataLink, 0, kInterval);
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 1);
    EXPECT_EQ(summary(), 4);
    // The watch has to follow the file actually found, not the spelling derived from the link.
    writeFile(other, sheetText(5));
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 2);
    EXPECT_EQ(summary(), 5);
}

TEST_F(SheetDataAcquisition, SheetIsPolledWithoutChangeNotification) {
    // A loop and object of the test's own. They count into the fixture's sink, whose totals stay
    // exact because the fixture's object is not opened here.
    HeadlessEventLoop polling(HeadlessEventLoop::Options{false});
    Object polled(polling, locations, rotavist::testing::shared(sink),
                  rotavist::platform::SheetReading{std::chrono::milliseconds(0)});
    polled.Open(kDataLink, 0, kInterval);
    polling.runUntilIdle();
    EXPECT_EQ(sink.events, 1) << "the missing sheet";
    writeFile(sheet, sheetText(1));
    polling.runUntilIdle();
    EXPECT_EQ(sink.events, 2);
    // The new text is also longer, 10.000000 against 1.000000, so the two versions differ in size
    // even if both writes get the same time stamp.
    writeFile(sheet, sheetText(10));
    polling.runUntilIdle();
    EXPECT_EQ(sink.events, 3);
    Value data;
    polled.ReadRange(0, data, -1, 1, 0);
    EXPECT_EQ(data.at(1, 9), Value(10.0));
}

TEST_F(SheetDataAcquisition, SharedObjectsAreMadeClosedOnTheirLocations) {
    writeFile(sheet, sheetText(6));
    // Objects from this factory have the default SheetReading, not the zero delay of the fixture's
    // object.
    rotavist::testing::SheetObjects factory(loop, locations);
    const auto made = factory.create(rotavist::testing::shared(sink));
    Value data;
    expectAcquisitionFailure([&] { made->ReadRange(0, data, -1, 1, 0); }, err::kObjectNotSet,
                             "The data-acquisition object is not open");
    made->Open(kDataLink, 0, kInterval);
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 1);
    made->ReadRange(0, data, -1, 1, 0);
    EXPECT_EQ(data.at(1, 9), Value(6.0));
}

// The shift data and the production data of one shift are two objects on one sheet.
TEST_F(SheetDataAcquisition, ObjectsOnOneSheetShareOneReadPerChange) {
    writeFile(sheet, sheetText(1, "2026-12-21"));
    rotavist::testing::SheetObjects factory(loop, locations);
    const auto shift = factory.create(rotavist::testing::shared(sink));
    const auto data = factory.create(rotavist::testing::shared(sink));
    shift->Open(kShiftLink, 0, kInterval);
    data->Open(kDataLink, 0, kInterval);
    loop.runUntilIdle();
    Value date, record;
    // This read has to come before the replacement, as it fetches the version that both objects
    // then share.
    shift->ReadRange(0, date, -1, 1, 0);
    // Replaced, but not yet announced: the other object has the same read.
    replaceFile(sheet, sheetText(2, "2026-12-22"));
    // The first read through this object, made when the file already holds 2. Getting 1 shows that
    // it took the other object's read instead of loading the file itself.
    data->ReadRange(0, record, -1, 1, 0);
    EXPECT_EQ(record.at(1, 9), Value(1.0));
    loop.runUntilIdle();
    data->ReadRange(0, record, -1, 1, 0);
    shift->ReadRange(0, date, -1, 1, 0);
    EXPECT_EQ(record.at(1, 9), Value(2.0));
    // Both objects have moved on to the new version, so the date and the figures of a shift do not
    // come from different versions.
    EXPECT_EQ(date.at(0, 0).format("DD"), "22");
}

TEST_F(SheetDataAcquisition, ObjectOpenedLaterGetsRowsPastTheFirstReadersLastRow) {
    writeFile(sheet, sheetText(7));
    rotavist::testing::SheetObjects factory(loop, locations);
    const auto shift = factory.create(rotavist::testing::shared(sink));
    shift->Open(kShiftLink, 0, kInterval);
    loop.runUntilIdle();
    Value date;
    // Makes the first read happen while row 8 is the last row any open link needs.
    shift->ReadRange(1, date, -1, 1, 0);
    EXPECT_EQ(date.at(0, 0).format("hh:mm:ss"), "06:00:00");
    const auto data = factory.create(rotavist::testing::shared(sink));
    data->Open(kDataLink, 0, kInterval);
    loop.runUntilIdle();
    Value record;
    data->ReadRange(0, record, -1, 1, 0);
    EXPECT_EQ(record.at(1, 9), Value(7.0));
    // Rows 14 and 22 both lie past that row, so the earlier shared read cannot be enough for the
    // second object.
    EXPECT_EQ(record.at(0, 1), Value(50.0));
}

// Lines past the last row any range names are not read: a huge log below the figures costs
// nothing, and a fault in it (an open quote, a line too long, too many lines) does not hide
// them.
TEST_F(SheetDataAcquisition, LinesPastTheRangesAreNotRead) {
    std::string text = sheetText(3);
    text += "\"an open quote\r\n" + std::string(Sheet::kLongestLine + 1, 'x') + "\r\n";
    text += std::string(70000, '\n'); // more lines than a sheet may have
    writeFile(sheet, text);
    object->Open(kDataLink, 0, kInterval);
    loop.runUntilIdle();
    EXPECT_EQ(summary(), 3);
    const auto whole = [&] { Sheet::load(sheet); };
    expectAcquisitionFailure(whole, err::kInvalidProcedureCall,
                             "Sheet \"" + sheet.string() +
                                 "\" cannot be read: line 23, column A: the quote is not closed");
}

} // namespace
