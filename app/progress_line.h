// A progress line on standard error for work that takes more than a second: silent for the
// first second, then at most one line a second.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace rotavist::app {

class ProgressLine {
public:
    // Lines read "rotavist <command>: <done> of <total> <what>".
    ProgressLine(std::string command, std::string what);

    void operator()(std::size_t done, std::size_t total);

private:
    using Clock = std::chrono::steady_clock;
    std::string m_command;
    std::string m_what;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_next = m_start + std::chrono::seconds(1);
};

} // namespace rotavist::app
