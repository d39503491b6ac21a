/*
 * Routes each read by a set of keys recorded at write time, so a variable that merely sits in the
 * local store, without having been written through this server, is still read from the server
 * below.
 */
#include "rotavist/platform/variables/local_writes_variable_server.h"

#include <utility>

namespace rotavist::platform {

LocalWritesVariableServer::LocalWritesVariableServer(std::shared_ptr<VariableServer> below,
                                                     MemoryVariableServer& local)
    : m_below(std::move(below)), m_local(local) {}

void LocalWritesVariableServer::WriteVariable(const std::string& name, const Value& value) {
    m_local.WriteVariable(name, value);
    m_written.insert(variableKey(name));
}

Value LocalWritesVariableServer::ReadVariable(const std::string& name) {
    if (m_written.count(variableKey(name)) != 0)
        return m_local.ReadVariable(name);
    return m_below->ReadVariable(name);
}

} // namespace rotavist::platform
