// A process-variable server that tells a listener the name of each variable written through
// it, so a host learns what the control publishes (its shift changes) whichever server it uses.
#pragma once

#include "rotavist/core/outside/variable_server.h"

#include <functional>
#include <memory>
#include <string>

namespace rotavist::platform {

class WatchedVariableServer : public VariableServer {
public:
    using Listener = std::function<void(const std::string& name)>;

    WatchedVariableServer(std::shared_ptr<VariableServer> server, Listener listener);

    // Writes through the server, then tells the listener, also when the write failed (its
    // Failure goes on to the caller).
    void WriteVariable(const std::string& name, const Value& value) override;
    Value ReadVariable(const std::string& name) override;

private:
    std::shared_ptr<VariableServer> m_server;
    Listener m_listener;
};

} // namespace rotavist::platform
