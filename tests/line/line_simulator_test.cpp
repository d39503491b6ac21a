/*
 * Checks the arithmetic of LineSimulator's rounds: the time-weighted average, the total and the
 * change to the next shift. A test writes a current sheet for machine VRX1, calls step() for each
 * round, then parses the rewritten file and works the figures out again from its rows. No round
 * waits for the loop, since step() is called directly.
 */
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_simulator.h"
#include "rotavist/platform/line/sheet_text.h"

#include "rotavist/core/base/date_serial.h"
#include "rotavist/core/control/shift_record.h"

#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

// The record's cells as the sheet text numbers them (column 1 = A).
constexpr int kDurationColumn = record::kDurationSheetColumn - 'A' + 1;
// The record counts its rows from 0, so its total row is an offset from the sheet row where the
// record begins.
constexpr int kTotalSheetRow = record::kFirstSheetRow + record::kTotalRow;

// Turns a duration into seconds, for example "01:12:00" into 4320. Parts that cannot be read stay
// 0, so an empty cell counts as no time.
double seconds(const std::string& duration) {
    int h = 0, m = 0, s = 0;
    std::sscanf(duration.c_str(), "%d:%d:%d", &h, &m, &s);
    return h * 3600.0 + m * 60.0 + s;
}

// A current sheet of machine VRX1 with a 50-wide class on each display row.
std::string sheet(const std::string& date, const std::string& start, const std::string& end,
                  const std::vector<std::string>& durations) {
    // The line positions matter, because cells are found by row number. The date stands in row 7
    // and the shift times in row 8, the blank lines push the header to row 12, and the classes
    // start in row 13.
    std::string text = "Production data\nMachine,VRX1\nDesignation,M1\nShift,1\n\n\n";
    text += "Date," + date + "\nShift time," + start + "," + end + "\n\n\n\n";
    text += ",,,Speed class,Time\n";
    // Row 2, for example, gets the label "100-150 /min". Rows beyond the given durations are
    // filled with 00:00:00, while an empty string that was given stays an empty cell.
    for (std::size_t i = 0; i < static_cast<std::size_t>(record::kRows); ++i)
        text += ",,,\"" + std::to_string(i * 50) + "-" + std::to_string(i * 50 + 50) + " /min\"," +
                (i < durations.size() ? durations[i] : "00:00:00") + "\n";
    return text + ",,,Total,00:00:00\n,,,Average speed /min,0\n";
}

class LineSimulatorRound : public ::testing::Test {
protected:
    // Reads the file again on each call, so a SheetText taken earlier does not follow later
    // rounds.
    SheetText current() const { return SheetText(line.read("data/VRX1_1d.csv")); }

    testing::TempLine line;
    HeadlessEventLoop loop;
    // Declared last because it is built from the folder and the loop above it. It exists before a
    // test writes its sheet, so a round has to work from the file as it is then.
    LineSimulator simulator{line.path(), loop, std::chrono::milliseconds(100), 7};
};

TEST_F(LineSimulatorRound, AverageIsTheTimeWeightedMidPointOfTheClasses) {
    line.write("data/VRX1_1d.csv",
               sheet("2026-12-22", "06:00:00", "14:00:00", {"", "", "01:00:00"}));
    for (int round = 0; round < 300; ++round) {
        simulator.step();
        const SheetText after = current();
        double weighted = 0, total = 0;
        for (int r = 0; r < record::kRows; ++r) {
            const double s = seconds(after.field(kDurationColumn, record::kFirstSheetRow + r));
            // The middle of class r is 50 * r + 25: with one hour in row 2 alone the average is
            // 125.
            weighted += s * (50.0 * r + 25);
            total += s;
        }
        const double average = std::stod(after.field(kDurationColumn, record::kSummarySheetRow));
        // The tolerance leaves room for an average rounded to one decimal, which is off by at most
        // 0.05.
        ASSERT_NEAR(average, weighted / total, 0.051) << "round " << round;
        // An average can lie neither below the middle of the slowest class nor above that of the
        // fastest.
        ASSERT_GE(average, 25.0);
        ASSERT_LE(average, 50.0 * record::kRows - 25);
    }
}

TEST_F(LineSimulatorRound, TotalRowIsTheSumOfTheRows) {
    line.write("data/VRX1_1d.csv",
               sheet("2026-12-22", "06:00:00", "14:00:00", {"00:10:00", "01:00:00"}));
    simulator.step();
    simulator.step();
    const SheetText after = current();
    double total = 0;
    for (int r = 0; r < record::kRows; ++r)
        total += seconds(after.field(kDurationColumn, record::kFirstSheetRow + r));
    // The sheet starts with 600 + 3600 = 4200 seconds and each of the two rounds adds 60, so the
    // total is 4320 seconds or 01:12:00.
    EXPECT_EQ(total, 4200 + 120);
    EXPECT_EQ(after.field(kDurationColumn, kTotalSheetRow), "01:12:00");
}

TEST_F(LineSimulatorRound, ShiftThatEndsIsFollowedByTheNextShiftsDateAndTimes) {
    struct Case {
        const char *date, *start, *end;
        const char *nextDate, *nextStart, *nextEnd;
    };
    // A night shift carries the date on which it began, so the date moves on only after it. The
    // last row does this across the end of a year, with shifts of twelve hours.
    const Case cases[] = {
        {"2026-12-22", "06:00:00", "14:00:00", "2026-12-22", "14:00:00", "22:00:00"},
        {"2026-12-22", "14:00:00", "22:00:00", "2026-12-22", "22:00:00", "06:00:00"},
        {"2026-12-22", "22:00:00", "06:00:00", "2026-12-23", "06:00:00", "14:00:00"},
        {"2026-12-31", "18:00:00", "06:00:00", "2027-01-01", "06:00:00", "18:00:00"},
    };
    for (const auto& c : cases) {
        // One minute short of the shift's end: the next round starts the next shift.
        const double length = seconds(c.end) > seconds(c.start)
                                  ? seconds(c.end) - seconds(c.start)
                                  : seconds(c.end) + date_serial::kSecondsPerDay - seconds(c.start);
        // A shift from 22:00 to 06:00 lasts 21600 + 86400 - 79200 = 28800 seconds. That makes h 7
        // and the time so far 07:59:30, which another minute takes past the full eight hours.
        const int h = static_cast<int>(length) / 3600 - 1;
        char last[16];
        std::snprintf(last, sizeof last, "%02d:59:30", h);
        line.write("data/VRX1_1d.csv", sheet(c.date, c.start, c.end, {last}));
        simulator.step();
        const SheetText after = current();
        EXPECT_EQ(after.field(2, 7), c.nextDate) << c.date << " " << c.start;
        EXPECT_EQ(after.field(2, 8), c.nextStart) << c.date << " " << c.start;
        EXPECT_EQ(after.field(3, 8), c.nextEnd) << c.date << " " << c.start;
        EXPECT_EQ(after.field(kDurationColumn, kTotalSheetRow), "00:01:00")
            << "the new shift has one round";
    }
}

} // namespace
} // namespace rotavist::platform
