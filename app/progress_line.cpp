/*
 * A call before m_next prints nothing, and a printed line sets m_next one second after that call,
 * so seconds missed during slow work are not made up.
 */
#include "progress_line.h"

#include <iostream>

namespace rotavist::app {

ProgressLine::ProgressLine(std::string command, std::string what)
    : m_command(std::move(command)), m_what(std::move(what)) {}

void ProgressLine::operator()(std::size_t done, std::size_t total) {
    const auto now = Clock::now();
    if (now < m_next)
        return;
    m_next = now + std::chrono::seconds(1);
    std::cerr << "rotavist " << m_command << ": " << done << " of " << total << " " << m_what
              << "\n";
}

} // namespace rotavist::app
