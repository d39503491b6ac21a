/*
 * Serves variables from a map and logs each call before its failure plan runs, so a failed call
 * stays in the log but changes nothing else. Writes reach the write list and the map only after
 * the plan lets them through.
 */
#include "fake_variable_server.h"

namespace rotavist::testing {

namespace {
const std::string kReadPrefix = "ReadVariable ";
} // namespace

Failure FakeVariableServer::unknownVariable(const std::string& name) {
    return Failure(kUnknownVariable, "Variable '" + name + "' is unknown", kSource);
}

const Value& FakeVariableServer::value(const std::string& name) const {
    auto it = m_values.find(name);
    if (it == m_values.end())
        throw unknownVariable(name);
    return it->second;
}

std::vector<std::string> FakeVariableServer::reads() const {
    std::vector<std::string> names;
    // rfind with position 0 matches only at the start, so "WriteVariable x" is passed over.
    for (const auto& call : m_calls)
        if (call.rfind(kReadPrefix, 0) == 0)
            names.push_back(call.substr(kReadPrefix.size()));
    return names;
}

void FakeVariableServer::WriteVariable(const std::string& name, const Value& value) {
    m_calls.push_back("WriteVariable " + name);
    m_writeFailures.onCall();
    m_writes.push_back({name, value});
    m_values[name] = value;
}

Value FakeVariableServer::ReadVariable(const std::string& name) {
    m_calls.push_back(kReadPrefix + name);
    m_readFailures.onCall();
    return value(name);
}

} // namespace rotavist::testing
