/*
 * Walks the in-memory content with one position that moves past each line and its terminator.
 */
#include "fake_text_file.h"

namespace rotavist::testing {

bool FakeTextFile::readLine(std::string& line) {
    m_readFailures.onCall();
    if (m_position >= m_content.size())
        return false;
    const std::size_t end = m_content.find_first_of("\r\n", m_position);
    if (end == std::string::npos) {
        line = m_content.substr(m_position);
        m_position = m_content.size();
        return true;
    }
    line = m_content.substr(m_position, end - m_position);
    m_position = end + 1;
    // In "a\r\nb" the CR is at 1, so the position goes to 2 and then 3; stopping at 2 would give
    // an extra empty line.
    if (m_content[end] == '\r' && m_position < m_content.size() && m_content[m_position] == '\n')
        ++m_position;
    return true;
}

} // namespace rotavist::testing
