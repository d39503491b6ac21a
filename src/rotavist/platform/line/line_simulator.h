// The line simulator: a stand-in data logger that rewrites the current shift's sheet of every
// machine of a line every few seconds, with figures that drift believably: the total and the
// average (class mid-points weighted by time) kept in step, and a shift that ends followed by
// the next one's date and times. Each sheet is written to a temporary file and renamed over
// the old one, as data loggers do.
#pragma once

#include "rotavist/platform/events/event_loop.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace rotavist::platform {

class LineSimulator {
public:
    // Throws LineError when the line has no data folder or no machine topics.
    LineSimulator(std::filesystem::path lineDir, EventLoop& loop,
                  std::chrono::milliseconds interval, unsigned seed = 1);
    ~LineSimulator();
    LineSimulator(const LineSimulator&) = delete;
    LineSimulator& operator=(const LineSimulator&) = delete;

    void start();
    void stop();
    // One round: every machine's current sheet advanced by one interval. Returns the paths
    // written; a sheet that cannot be read or written is skipped and named on stderr.
    std::vector<std::filesystem::path> step();

private:
    struct Machine;
    std::filesystem::path m_lineDir;
    EventLoop& m_loop;
    std::chrono::milliseconds m_interval;
    std::mt19937 m_random;
    std::vector<Machine> m_machines;
    EventLoop::Id m_timer = 0;
};

} // namespace rotavist::platform
