/*
 * Forwards reads and writes to the wrapped server and reports the name after each write attempt;
 * reads go unreported.
 */
#include "rotavist/platform/variables/watched_variable_server.h"

#include <utility>

namespace rotavist::platform {

WatchedVariableServer::WatchedVariableServer(std::shared_ptr<VariableServer> server,
                                             Listener listener)
    : m_server(std::move(server)), m_listener(std::move(listener)) {}

void WatchedVariableServer::WriteVariable(const std::string& name, const Value& value) {
    try {
        m_server->WriteVariable(name, value);
    } catch (...) {
        // The listener runs before the rethrow, so an exception it throws would replace the
        // server's own.
        if (m_listener)
            m_listener(name);
        throw;
    }
    if (m_listener)
        m_listener(name);
}

Value WatchedVariableServer::ReadVariable(const std::string& name) {
    return m_server->ReadVariable(name);
}

} // namespace rotavist::platform
