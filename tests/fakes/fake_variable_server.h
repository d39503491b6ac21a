// Recording fake of the process-variable server. Seed values with set(); every call is logged
// in calls() ("ReadVariable <name>", "WriteVariable <name>") and every accepted write in
// writes(), in order. Reading an unknown name throws kUnknownVariable; readFailures() and
// writeFailures() fail the Nth read or write. A write also updates the value read back.
#pragma once

#include "failure_plan.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/base/value.h"
#include "rotavist/core/outside/variable_server.h"

#include <map>
#include <string>
#include <vector>

namespace rotavist::testing {

class FakeVariableServer : public VariableServer {
public:
    static constexpr std::int32_t kUnknownVariable = -2147220991; // 0x80040201
    static constexpr const char* kSource = "FakeVariableServer";

    struct Write {
        std::string name;
        Value value;
    };

    void set(const std::string& name, Value value) { m_values[name] = std::move(value); }
    void remove(const std::string& name) { m_values.erase(name); }
    bool has(const std::string& name) const { return m_values.count(name) > 0; }
    // Throws Failure kUnknownVariable for an unknown name.
    const Value& value(const std::string& name) const;

    const std::vector<std::string>& calls() const { return m_calls; }
    const std::vector<Write>& writes() const { return m_writes; }
    // The names read, in order, failed reads included.
    std::vector<std::string> reads() const;

    FailurePlan& readFailures() { return m_readFailures; }
    FailurePlan& writeFailures() { return m_writeFailures; }

    void WriteVariable(const std::string& name, const Value& value) override;
    Value ReadVariable(const std::string& name) override;

    // The failure an unknown name gives.
    static Failure unknownVariable(const std::string& name);

private:
    std::map<std::string, Value> m_values; // exact names, as the server matches them
    std::vector<std::string> m_calls;
    std::vector<Write> m_writes;
    FailurePlan m_readFailures;
    FailurePlan m_writeFailures;
};

} // namespace rotavist::testing
