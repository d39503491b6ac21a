#include "rotavist/web/server/viewer_queue.h"

#include <nlohmann/json.hpp>

namespace rotavist::web {

bool isWholeState(const std::string& message) {
    const auto json = nlohmann::json::parse(message, nullptr, false);
    if (!json.is_object())
        return false;
    const auto type = json.find("type");
    return type != json.end() && (*type == "scene" || *type == "overview");
}

bool ViewerQueue::push(Message message) {
    // Read only for a viewer that lags behind, where it matters.
    if (m_messages.size() > 1 && isWholeState(*message)) {
        // The front may be on its way already; the rest is replaced.
        for (auto at = m_messages.begin() + 1; at != m_messages.end(); ++at)
            m_bytes -= (*at)->size();
        m_messages.resize(1);
    }
    if (m_messages.size() >= m_maxMessages || m_bytes + message->size() > m_maxBytes)
        return false;
    m_bytes += message->size();
    m_messages.push_back(std::move(message));
    return true;
}

void ViewerQueue::pop() {
    m_bytes -= m_messages.front()->size();
    m_messages.pop_front();
}

} // namespace rotavist::web
