#include "rotavist/platform/events/event_loop.h"

#include <utility>

namespace rotavist::platform {

void EventLoop::afterDispatch(Task task) {
    if (!task)
        return;
    if (!dispatching()) {
        post(std::move(task));
        return;
    }
    m_afterDispatch.push_back(std::move(task));
}

void EventLoop::runAfterDispatch() {
    while (!m_afterDispatch.empty()) {
        // Taken off first: the task may queue more, or run the loop.
        const Task task = std::move(m_afterDispatch.front());
        m_afterDispatch.pop_front();
        runQueued(task);
    }
}

EventLoop::Dispatching::~Dispatching() {
    if (--m_loop.m_dispatching > 0)
        return;
    // Left by a callback that threw: run on the loop later instead.
    while (!m_loop.m_afterDispatch.empty()) {
        Task task = std::move(m_loop.m_afterDispatch.front());
        m_loop.m_afterDispatch.pop_front();
        m_loop.post(std::move(task));
    }
}

} // namespace rotavist::platform
