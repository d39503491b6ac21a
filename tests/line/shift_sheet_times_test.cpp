/*
 * Checks the path from a shift's sheet to the label an operator picks it by: the sheet's CSV file
 * gives a date, a start and an end, a machine and a shift number give the sheet's name, and the
 * picker shows the result as its entries. The first tests call these functions directly on files
 * of a temporary line. The last one drives a whole host by operator actions and reads back the
 * picker's description, running the loop until idle before each look. The fixture is built anew
 * for each test, so a sheet written by one test does not reach the next.
 */
#include "rotavist/platform/line/shift_sheet_times.h"

#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_host.h"
#include "rotavist/platform/line/operator_action.h"

#include "support/expect_failure.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>

namespace rotavist::platform {
namespace {

using rotavist::testing::expectFailure;

class ShiftSheetTimes : public ::testing::Test {
protected:
    testing::TempLine line;
    HeadlessEventLoop loop;
};

TEST_F(ShiftSheetTimes, ReadsTheDateAndTimesOfASheet) {
    const ShiftTimes times = readShiftTimes((line.path() / "data/VRX1_2d.csv").string());
    EXPECT_EQ(times.year, 2026);
    EXPECT_EQ(times.month, 12);
    EXPECT_EQ(times.day, 21);
    EXPECT_EQ(times.start, "22:00");
    EXPECT_EQ(times.end, "06:00");
}

TEST_F(ShiftSheetTimes, RefusesWhatHoldsNoShift) {
    // Six line ends put "Date" in row 7 and "Shift time" in row 8, with their values in column B.
    // Here only the date is bad, so the message must name B7.
    line.write("data/odd.csv", "a\n\n\n\n\n\nDate,yesterday\nShift time,06:00:00,14:00:00\n");
    expectFailure([&] { readShiftTimes((line.path() / "data/odd.csv").string()); }, 13,
                  "B7 holds no date");
    // The date is valid now, so reading gets past B7 and must stop at B8.
    line.write("data/odd.csv", "a\n\n\n\n\n\nDate,2026-12-22\nShift time,early,14:00:00\n");
    expectFailure([&] { readShiftTimes((line.path() / "data/odd.csv").string()); }, 13,
                  "B8 holds no time");
    EXPECT_THROW(readShiftTimes((line.path() / "data/none.csv").string()), Failure);
}

TEST_F(ShiftSheetTimes, CurrentSheetsComeFromTheMachinesTopic) {
    LinePlatform platform(line.path(), loop);
    EXPECT_EQ(currentShiftSourcePart(platform, 2, 3), "VRX2_3d");
    // The part just derived must also lead to the sheet's file through the platform's own sources,
    // not merely look right as text.
    EXPECT_EQ(platform.sheetSources().where(currentShiftSourcePart(platform, 2, 3)),
              (line.path() / "data/VRX2_3d.csv").string());
    expectFailure([&] { currentShiftSourcePart(platform, 7, 1); }, 5, "Machine 7 has no topic");
}

TEST_F(ShiftSheetTimes, ThePickerOfTheSampleLineIsLabelledFromItsSheets) {
    LineHost host({line.path(), {}}, loop);
    host.createControl();
    host.show();
    loop.runUntilIdle();
    host.perform(parseOperatorAction("press:8"));
    loop.runUntilIdle();
    const auto picker = host.scene().find("VRXShiftSelect")->describe();
    // The sample's earlier shifts are archived too: each is listed once, as its archived copy.
    ASSERT_EQ(picker["entries"].size(), 15u);
    EXPECT_EQ(picker["entries"][0]["text"], "0 \u00B7 22.12.2026 06:00\u201314:00");
    EXPECT_EQ(picker["entries"][1]["text"], "21.12.2026 22:00\u201306:00");
    EXPECT_EQ(picker["entries"][2]["text"], "21.12.2026 14:00\u201322:00");
    EXPECT_EQ(picker["status"], "15 entries: 1 current, 14 archived");

    // The language changes before key 8 is pressed again, so the second description is taken under
    // the German texts: the status line is translated while the entry text stays as it was.
    host.perform(parseOperatorAction("pick:"));
    host.perform(parseOperatorAction("language:de"));
    host.perform(parseOperatorAction("press:8"));
    loop.runUntilIdle();
    const auto german = host.scene().find("VRXShiftSelect")->describe();
    EXPECT_EQ(german["entries"][2]["text"], "21.12.2026 14:00\u201322:00") << "a name, no words";
    EXPECT_EQ(german["status"], "15 Eintr\u00E4ge: 1 aktuelle, 14 archivierte");
}

} // namespace
} // namespace rotavist::platform
