// What waits to be sent to one viewer, bounded in messages and bytes: a viewer that does not
// keep up is dropped rather than buffered without bound. A whole state (a scene, the overview)
// makes the messages queued before it pointless, so it replaces them.
#pragma once

#include "rotavist/web/views/site.h"

#include <cstddef>
#include <deque>
#include <string>

namespace rotavist::web {

class ViewerQueue {
public:
    ViewerQueue(std::size_t maxMessages, std::size_t maxBytes)
        : m_maxMessages(maxMessages), m_maxBytes(maxBytes) {}

    // False when the message does not fit: the viewer is to be dropped.
    bool push(Message message);
    bool empty() const { return m_messages.empty(); }
    // The message being sent stays at the front until popped.
    const std::string& front() const { return *m_messages.front(); }
    void pop();
    std::size_t size() const { return m_messages.size(); }
    std::size_t bytes() const { return m_bytes; }

private:
    std::size_t m_maxMessages;
    std::size_t m_maxBytes;
    std::deque<Message> m_messages;
    std::size_t m_bytes = 0;
};

// Whether the message is a whole state of the viewer's page (an object whose "type" is "scene"
// or "overview"), after which nothing queued before it matters.
bool isWholeState(const std::string& message);

} // namespace rotavist::web
