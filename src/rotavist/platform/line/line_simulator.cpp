/*
 * Moves each machine's running-shift sheet forward by a fixed minute of production a round, from a
 * timer on the event loop or by a direct call of step(). The constructor picks the sheets once,
 * and start() and stop() only hold the timer. A round reads a sheet whole, turns it over to the
 * next shift when it is full, adds the time to one row, works out total and average again and
 * replaces the file. The sheet carries the shift's state between rounds, so a restart goes on from
 * the disk; only the wandering row and the random generator live in memory.
 */
#include "rotavist/platform/line/line_simulator.h"

#include "rotavist/core/base/date_serial.h"
#include "rotavist/core/control/shift_record.h"
#include "rotavist/platform/line/line_platform.h"
#include "rotavist/platform/line/sheet_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

namespace rotavist::platform {
namespace {

// Sheet rows and columns counted from 1, as in "D13".
constexpr int kRows = record::kRows;
constexpr int kFirstRow = record::kFirstSheetRow;
// The record gives columns as letters, SheetText takes numbers: 'D' becomes 4.
constexpr int kCaptionColumn = record::kCaptionSheetColumn - 'A' + 1;
constexpr int kDurationColumn = record::kDurationSheetColumn - 'A' + 1;
// The record counts its total row from 0 at the first data row, so it is shifted to a sheet row
// here; the summary, date and times rows are sheet rows already.
constexpr int kTotalRow = record::kFirstSheetRow + record::kTotalRow;
constexpr int kSummaryRow = record::kSummarySheetRow;
constexpr int kDateRow = record::kDateSheetRow;
constexpr int kTimesRow = record::kTimesSheetRow;
constexpr double kDefaultShiftSeconds = 8 * 3600;
// Each round stands for this many seconds of production, so the display visibly moves.
constexpr double kSecondsPerRound = 60;

// A sheet of a machine's running shift: shift key 1 ("0", the current shift).
bool isCurrentSheet(const std::filesystem::path& path) {
    const auto name = path.filename().string();
    // The size test demands at least one character before "_1d.csv" and keeps the start position
    // of compare from wrapping below zero.
    return path.extension() == ".csv" && name.size() > 7 &&
           name.compare(name.size() - 7, 7, "_1d.csv") == 0;
}

// Serves clock times as well as durations: "07:30:00" gives 27000. A field without three numbers
// counts as 0, so an empty cell adds nothing to a total.
double parseDuration(const std::string& field) {
    int h = 0, m = 0, s = 0;
    if (std::sscanf(field.c_str(), "%d:%d:%d", &h, &m, &s) == 3)
        return h * 3600.0 + m * 60.0 + s;
    return 0;
}

std::string formatDuration(double seconds) {
    // Rounded before it is split, so 3599.6 becomes "01:00:00" and the seconds cannot show as 60.
    const auto whole = static_cast<long>(std::lround(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60,
                  whole % 60);
    return text;
}

// The speed a row stands for: the mid-point of its class "a-b", a single figure as it is,
// else the mid-point of the place's 50-wide class.
double rowSpeed(const std::string& caption, int row) {
    const auto start = caption.find_first_of("0123456789");
    if (start != std::string::npos) {
        double low = 0, high = 0;
        // "100-150" reads two numbers and gives 125; a second number below the first is ignored
        // and the first one stands. Without a digit in the caption, row 3 gives 175.
        const int read = std::sscanf(caption.c_str() + start, "%lf - %lf", &low, &high);
        if (read == 2 && high >= low)
            return (low + high) / 2;
        if (read >= 1)
            return low;
    }
    return 50.0 * row + 25.0;
}

// A sheet's date cell as the logger writes it, YYYY-MM-DD; false for anything else.
bool parseDate(const std::string& field, int& year, int& month, int& day) {
    return std::sscanf(field.c_str(), "%4d-%2d-%2d", &year, &month, &day) == 3 && month >= 1 &&
           month <= 12 && day >= 1 && day <= 31;
}

std::string dayAfter(int year, int month, int day) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day + 1;
    parts.tm_hour = 12; // clear of any daylight-saving edge
    // mktime carries a day past the month's end into the next month or year: day 32 of December
    // becomes 1 January.
    std::mktime(&parts);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday);
    return text;
}

// The length of the sheet's shift from its start and end times; a shift may pass midnight.
double shiftSeconds(const SheetText& sheet) {
    const double start = parseDuration(sheet.field(2, kTimesRow));
    const double end = parseDuration(sheet.field(3, kTimesRow));
    // The added day keeps the difference positive past midnight: 22:00 to 06:00 gives 8 hours.
    // Equal times, also two unreadable ones, leave 0 and fall back to the default length.
    double length =
        std::fmod(end - start + date_serial::kSecondsPerDay, date_serial::kSecondsPerDay);
    return length > 0 ? length : kDefaultShiftSeconds;
}

// The logger starts the next shift: it begins where the last one ended, as long as it, and
// its date is the day it begins on.
void startNextShift(SheetText& sheet) {
    const double start = parseDuration(sheet.field(2, kTimesRow));
    // Taken before the times are overwritten below, since it is worked out from them.
    const double length = shiftSeconds(sheet);
    const double nextStart = start + length;
    const double nextEnd = nextStart + length;
    int year = 0, month = 0, day = 0;
    // After 14:00-22:00 the next shift starts at 22:00 and keeps the date; after 22:00-06:00 it
    // starts at hour 30, so the date moves on a day. A date that does not parse stays as it is
    // while the times still advance.
    if (nextStart >= date_serial::kSecondsPerDay &&
        parseDate(sheet.field(2, kDateRow), year, month, day))
        sheet.setField(2, kDateRow, dayAfter(year, month, day));
    sheet.setField(2, kTimesRow, formatDuration(std::fmod(nextStart, date_serial::kSecondsPerDay)));
    sheet.setField(3, kTimesRow, formatDuration(std::fmod(nextEnd, date_serial::kSecondsPerDay)));
}

} // namespace

struct LineSimulator::Machine {
    std::filesystem::path sheet;
    // Counted from 0 and kept as a fraction, so that small steps add up over the rounds.
    double preferredRow = 5; // where the machine's speed wanders
};

LineSimulator::LineSimulator(std::filesystem::path lineDir, EventLoop& loop,
                             std::chrono::milliseconds interval, unsigned seed)
    : m_lineDir(std::move(lineDir)), m_loop(loop), m_interval(interval), m_random(seed) {
    requireLineDirectory(m_lineDir);
    std::error_code error;
    const auto dataDir = m_lineDir / "data";
    if (!std::filesystem::is_directory(dataDir, error))
        throw LineError("line directory '" + m_lineDir.string() + "' has no data folder");
    // A folder that cannot be opened yields no entries and so ends in the LineError below. Sheets
    // added later are not picked up.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir, error))
        if (isCurrentSheet(entry.path()))
            m_machines.push_back({entry.path()});
    // Directory order is unspecified, and the machines draw in turn from one generator; sorting
    // gives each the same draws for the same seed.
    std::sort(m_machines.begin(), m_machines.end(),
              [](const Machine& a, const Machine& b) { return a.sheet < b.sheet; });
    if (m_machines.empty())
        throw LineError("data folder '" + dataDir.string() +
                        "' holds no current shift sheet "
                        "(<topic>_1d.csv)");
}

LineSimulator::~LineSimulator() {
    stop();
}

void LineSimulator::start() {
    // Zero marks that no timer runs, so a second start() adds none. The callback holds this, which
    // is why the destructor has to stop the timer.
    if (m_timer == 0)
        m_timer = m_loop.startTimer(m_interval, [this] { step(); });
}

void LineSimulator::stop() {
    if (m_timer != 0)
        m_loop.stopTimer(m_timer);
    m_timer = 0;
}

std::vector<std::filesystem::path> LineSimulator::step() {
    std::vector<std::filesystem::path> written;
    std::normal_distribution<double> wander(0.0, 0.6);
    for (auto& machine : m_machines) {
        std::ifstream in(machine.sheet, std::ios::binary);
        if (!in) {
            std::cerr << "simulator: cannot read " << machine.sheet.string() << '\n';
            continue;
        }
        std::stringstream content;
        content << in.rdbuf();
        SheetText sheet(content.str());

        std::array<double, kRows> seconds{};
        double total = 0;
        for (int r = 0; r < kRows; ++r) {
            seconds[r] = parseDuration(sheet.field(kDurationColumn, kFirstRow + r));
            total += seconds[r];
        }
        // An 8-hour shift at 28740 s still takes this round and fills to exactly 28800; the round
        // after it empties the rows, and its minute goes to the new shift.
        if (total + kSecondsPerRound > shiftSeconds(sheet)) {
            seconds.fill(0);
            total = 0;
            startNextShift(sheet);
        }
        // The clamp keeps the rounded value a valid index into seconds.
        machine.preferredRow =
            std::clamp(machine.preferredRow + wander(m_random), 0.0, kRows - 1.0);
        const int row = static_cast<int>(std::lround(machine.preferredRow));
        seconds[row] += kSecondsPerRound;
        total += kSecondsPerRound;

        double weighted = 0;
        for (int r = 0; r < kRows; ++r) {
            // Every row is written back, not only the one that grew, because a new shift has
            // emptied them all.
            sheet.setField(kDurationColumn, kFirstRow + r, formatDuration(seconds[r]));
            weighted += seconds[r] * rowSpeed(sheet.field(kCaptionColumn, kFirstRow + r), r);
        }
        sheet.setField(kDurationColumn, kTotalRow, formatDuration(total));
        char average[32];
        // The total already holds this round's minute, so a shift just begun does not divide by
        // zero. 60 s at 125 and 120 s at 175 give 158.3.
        std::snprintf(average, sizeof average, "%.1f", weighted / total);
        sheet.setField(kDurationColumn, kSummaryRow, average);

        auto temporary = machine.sheet;
        // Appended to the name, so the file lies in the same folder and the rename stays within
        // one file system. The ".tmp" ending also keeps a leftover from being taken for a
        // machine's sheet.
        temporary += ".tmp";
        {
            // The inner block closes the stream, and so flushes it, before the rename.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << sheet.text();
            if (!out) {
                std::cerr << "simulator: cannot write " << temporary.string() << '\n';
                continue;
            }
        }
        std::error_code error;
        std::filesystem::rename(temporary, machine.sheet, error);
        if (error) {
            std::cerr << "simulator: cannot replace " << machine.sheet.string() << ": "
                      << error.message() << '\n';
            continue;
        }
        // Reached only after the rename; a machine that failed keeps its old sheet, and the next
        // round tries it again.
        written.push_back(machine.sheet);
    }
    return written;
}

} // namespace rotavist::platform
