// What a line keeps of what happened (error reports, message boxes, variable writes): every
// entry, or once a limit is set the last `limit` of them with a count of those dropped, so a
// host that runs for weeks does not grow with a report that repeats.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>

namespace rotavist::platform {

template <class Entry> class History {
public:
    static constexpr std::size_t kUnbounded = 0;

    explicit History(std::size_t limit = kUnbounded) : m_limit(limit) {}

    void push(Entry entry) {
        m_entries.push_back(std::move(entry));
        trim();
    }
    // kUnbounded keeps every entry from now on.
    void setLimit(std::size_t limit) {
        m_limit = limit;
        trim();
    }

    const std::deque<Entry>& entries() const { return m_entries; }
    std::size_t limit() const { return m_limit; }
    // Entries dropped to make room, over the whole life.
    std::size_t dropped() const { return m_dropped; }

private:
    void trim() {
        while (m_limit != kUnbounded && m_entries.size() > m_limit) {
            m_entries.pop_front();
            ++m_dropped;
        }
    }

    std::deque<Entry> m_entries;
    std::size_t m_limit;
    std::size_t m_dropped = 0;
};

} // namespace rotavist::platform
