// A process-variable server over another that keeps the writes made through it in the process:
// `local` stores and records them, a read of a variable written here gets what was written, and
// every other read goes to the server below, which hears of no write. A host that only looks
// runs the control on it, so nothing it does reaches the HMI's or the plant broker's variables.
#pragma once

#include "rotavist/core/outside/variable_server.h"
#include "rotavist/platform/variables/memory_variable_server.h"

#include <memory>
#include <set>
#include <string>

namespace rotavist::platform {

class LocalWritesVariableServer : public VariableServer {
public:
    // local must outlive the server.
    LocalWritesVariableServer(std::shared_ptr<VariableServer> below, MemoryVariableServer& local);

    // Kept in local; never fails.
    void WriteVariable(const std::string& name, const Value& value) override;
    // Names match as the local server matches them (variableKey).
    Value ReadVariable(const std::string& name) override;

private:
    std::shared_ptr<VariableServer> m_below;
    MemoryVariableServer& m_local;
    std::set<std::string> m_written; // by variableKey
};

} // namespace rotavist::platform
