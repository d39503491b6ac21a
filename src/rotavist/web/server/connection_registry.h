// The open connections of a server, oldest first, so that at the limit the oldest one that is
// only waiting for a request makes room for a new one: idle connections, however many, never
// keep a client that asks something from getting in. Viewers (WebSockets) are never evicted.
#pragma once

#include <cstddef>
#include <list>

namespace rotavist::web {

class Connection {
public:
    virtual ~Connection() = default;
    // Closes the connection at once (its handlers end with an error).
    virtual void shut() = 0;
    // True while it waits for a request and has nothing in hand.
    bool idle = true;

private:
    friend class ConnectionRegistry;
    bool m_registered = false;
    std::list<Connection*>::iterator m_slot;
};

class ConnectionRegistry {
public:
    void add(Connection& connection);
    // Idempotent; a connection leaves when shut or destroyed.
    void remove(Connection& connection);
    std::size_t count() const { return m_connections.size(); }
    // Shuts the oldest idle connection; false when none is idle.
    bool evictOldestIdle();
    void shutAll();

private:
    std::list<Connection*> m_connections;
};

} // namespace rotavist::web
