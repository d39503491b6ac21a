/*
 * Plays the part of a production logger by moving the current shift sheets in a line's data folder
 * forward. The constructor collects the sheets once, and throws if there are none; start then runs
 * step on the event loop's timer until stop or destruction. Each step reads a sheet afresh, adds a
 * minute to one of its eight durations, recomputes the average speed and replaces the file, so
 * nothing but the wandering row is remembered between rounds.
 */
#include "rotavist/platform/line/line_simulator.h"

#include "rotavist/platform/line/line_platform.h"
#include "rotavist/platform/line/sheet_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

namespace rotavist::platform {
namespace {

constexpr int kRows = 8;
constexpr int kFirstRow = 13;      // D13..D20 captions, E13..E20 durations
constexpr int kCaptionColumn = 4;  // D
constexpr int kDurationColumn = 5; // E
constexpr int kSummaryRow = 22;    // E22
constexpr double kShiftSeconds = 8 * 3600;
// Each round stands for this many seconds of production, so the display visibly moves.
constexpr double kSecondsPerRound = 60;

// A sheet of a machine's running shift: shift key 1 ("0", the current shift).
bool isCurrentSheet(const std::filesystem::path& path) {
    // The name must be longer than the seven characters of "_1d.csv", so a file with nothing
    // before that ending is not taken.
    const auto name = path.filename().string();
    return path.extension() == ".csv" && name.size() > 7 &&
           name.compare(name.size() - 7, 7, "_1d.csv") == 0;
}

double parseDuration(const std::string& field) {
    int h = 0, m = 0, s = 0;
    // All three numbers are needed: "01:02:05" gives 3725 seconds, while an empty or otherwise
    // unreadable field counts as 0.
    if (std::sscanf(field.c_str(), "%d:%d:%d", &h, &m, &s) == 3)
        return h * 3600.0 + m * 60.0 + s;
    return 0;
}

std::string formatDuration(double seconds) {
    // Rounded to whole seconds before splitting, so the parts agree: 3725 becomes 1 hour, 62 % 60
    // = 2 minutes and 5 seconds, "01:02:05".
    const auto whole = static_cast<long>(std::lround(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60,
                  whole % 60);
    return text;
}

// The speed a row stands for: the first number of its caption, else its place.
double rowSpeed(const std::string& caption, int row) {
    double speed = 0;
    // Skips text before the first digit, so "> 120" gives 120. Without a digit, the row with index
    // 2 stands for 50 * 3 = 150.
    const auto start = caption.find_first_of("0123456789");
    if (start != std::string::npos && std::sscanf(caption.c_str() + start, "%lf", &speed) == 1)
        return speed;
    return 50.0 * (row + 1);
}

} // namespace

struct LineSimulator::Machine {
    std::filesystem::path sheet;
    double preferredRow = 5; // where the machine's speed wanders
};

LineSimulator::LineSimulator(std::filesystem::path lineDir, EventLoop& loop,
                             std::chrono::milliseconds interval, unsigned seed)
    : m_lineDir(std::move(lineDir)), m_loop(loop), m_interval(interval), m_random(seed) {
    std::error_code error;
    const auto dataDir = m_lineDir / "data";
    if (!std::filesystem::is_directory(dataDir, error))
        throw LineError("line directory '" + m_lineDir.string() + "' has no data folder");
    // A folder that cannot be listed sets error instead of throwing and leaves the list empty,
    // which the check below reports.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir, error))
        if (isCurrentSheet(entry.path()))
            m_machines.push_back({entry.path()});
    // Directory order is unspecified; sorting gives each sheet the same place in the random
    // sequence, so a seed repeats its run for the same files.
    std::sort(m_machines.begin(), m_machines.end(),
              [](const Machine& a, const Machine& b) { return a.sheet < b.sheet; });
    if (m_machines.empty())
        throw LineError("data folder '" + dataDir.string() +
                        "' holds no current shift sheet "
                        "(<topic>_1d.csv)");
}

LineSimulator::~LineSimulator() {
    // The timer's callback holds this, so it must not outlive the simulator.
    stop();
}

void LineSimulator::start() {
    // 0 means that no timer is running; a second start keeps the existing timer.
    if (m_timer == 0)
        m_timer = m_loop.startTimer(m_interval, [this] { step(); });
}

void LineSimulator::stop() {
    if (m_timer != 0)
        m_loop.stopTimer(m_timer);
    m_timer = 0;
}

// Advances every machine by one round and returns the sheets that were replaced. A sheet that
// fails is reported on standard error and skipped, and the others still get their turn.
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
        // A total of 28740 s still takes the round and ends at exactly 28800, the full eight
        // hours; the next round would pass it, so the durations start again from zero.
        if (total + kSecondsPerRound > kShiftSeconds) {
            seconds.fill(0); // the shift is over: the logger starts the next one
            total = 0;
        }
        // The clamp keeps the position within 0 to 7, so the rounded value is a valid index into
        // seconds: from 5, a step of 0.6 gives 5.6 and row 6.
        machine.preferredRow =
            std::clamp(machine.preferredRow + wander(m_random), 0.0, kRows - 1.0);
        const int row = static_cast<int>(std::lround(machine.preferredRow));
        seconds[row] += kSecondsPerRound;
        total += kSecondsPerRound;

        double weighted = 0;
        for (int r = 0; r < kRows; ++r) {
            sheet.setField(kDurationColumn, kFirstRow + r, formatDuration(seconds[r]));
            // Weights each row's speed by its time: 60 s at 100 and 180 s at 200 give 42000 / 240
            // = 175.0.
            weighted += seconds[r] * rowSpeed(sheet.field(kCaptionColumn, kFirstRow + r), r);
        }
        char average[32];
        // total already contains this round's 60 seconds, so a sheet that has just started again
        // does not divide by zero.
        std::snprintf(average, sizeof average, "%.1f", weighted / total);
        sheet.setField(kDurationColumn, kSummaryRow, average);

        // Written beside the sheet and renamed over it, so a reader does not meet a half-written
        // sheet. The name then ends in ".tmp", which isCurrentSheet does not accept.
        auto temporary = machine.sheet;
        temporary += ".tmp";
        {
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
        written.push_back(machine.sheet);
    }
    return written;
}

} // namespace rotavist::platform
