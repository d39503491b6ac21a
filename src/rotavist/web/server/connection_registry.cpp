/*
 * Keeps plain, non-owning pointers in the order of adding. Each connection stores its own place in
 * the list, so it leaves without a search.
 */
#include "rotavist/web/server/connection_registry.h"

namespace rotavist::web {

void ConnectionRegistry::add(Connection& connection) {
    if (connection.m_registered)
        return;
    connection.m_slot = m_connections.insert(m_connections.end(), &connection);
    connection.m_registered = true;
}

void ConnectionRegistry::remove(Connection& connection) {
    if (!connection.m_registered)
        return;
    m_connections.erase(connection.m_slot);
    connection.m_registered = false;
}

bool ConnectionRegistry::evictOldestIdle() {
    for (Connection* connection : m_connections)
        if (connection->idle) {
            // This erases the element the loop stands on, so the loop must not continue after it.
            remove(*connection);
            connection->shut();
            return true;
        }
    return false;
}

void ConnectionRegistry::shutAll() {
    while (!m_connections.empty()) {
        Connection* connection = m_connections.front();
        // Removed before shut(), so the loop advances whatever shut() does.
        remove(*connection);
        connection->shut();
    }
}

} // namespace rotavist::web
