#include "rotavist/web/server/viewer_queue.h"

#include <string_view>

namespace rotavist::web {

bool isWholeState(const std::string& message) {
    const std::string_view text(message);
    return text.starts_with(R"({"type":"scene")") || text.starts_with(R"({"type":"overview")");
}

bool ViewerQueue::push(std::string message) {
    if (isWholeState(message) && m_messages.size() > 1) {
        // The front may be on its way already; the rest is replaced.
        for (auto at = m_messages.begin() + 1; at != m_messages.end(); ++at)
            m_bytes -= at->size();
        m_messages.resize(1);
    }
    if (m_messages.size() >= m_maxMessages || m_bytes + message.size() > m_maxBytes)
        return false;
    m_bytes += message.size();
    m_messages.push_back(std::move(message));
    return true;
}

void ViewerQueue::pop() {
    m_bytes -= m_messages.front().size();
    m_messages.pop_front();
}

} // namespace rotavist::web
