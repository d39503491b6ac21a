// The HMI's process-variable server as typed values in memory, seeded from the line's
// variables.json. Writes are kept in order so a host or a test can show what the control
// published.
//
// variables.json holds one object, variable name to JSON value (see value_json.h):
//   { "aktuelle_maschine": 1, "parameter<.maschinenbez_1>": "M1", "hinter_bde": false }
// A name is known by its short part, the text between "<." and ">" of a full name such as
// "Ch-1.intern<.aktuelle_maschine>", or the whole name when it has no such part; short parts
// match without regard to case. So the file may give either the short or the full name.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/core/outside/variable_server.h"
#include "rotavist/platform/variables/history.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rotavist::platform {

struct VariableWrite {
    std::string name; // as the writer gave it
    Value value;
};

class MemoryVariableServer : public VariableServer {
public:
    // The server's own number for a read of a variable it does not hold.
    static constexpr std::int32_t kUnknownVariable = static_cast<std::int32_t>(0x80040301u);
    static constexpr const char* kSource = "VariableServer";

    MemoryVariableServer() = default;

    // Adds the variables of a JSON file, replacing those of the same name; on a failure none
    // is added. Throws Failure 53 naming a missing or unreadable file, Failure 5 naming the
    // file, line and column of malformed JSON (or a file that is no object, or too large, or
    // names one variable twice), Failure 13 naming the variable whose value is an array or an
    // object.
    void loadFile(const std::filesystem::path& file);
    // The same for JSON text; origin names it in failures.
    void loadText(std::string_view text, std::string_view origin);

    // Sets a variable without counting it as a write (seeding, the command line's overrides).
    void set(const std::string& name, Value value);

    // Stores the value, logs the write and tells the listener. Never fails.
    void WriteVariable(const std::string& name, const Value& value) override;
    // Throws Failure kUnknownVariable "Variable '<name>' is unknown" from "VariableServer".
    Value ReadVariable(const std::string& name) override;

    bool contains(std::string_view name) const;
    // The writes kept (all of them unless a limit was set) and how many were dropped.
    const std::deque<VariableWrite>& writes() const { return m_writes.entries(); }
    std::size_t droppedWrites() const { return m_writes.dropped(); }
    void setWriteLimit(std::size_t limit) { m_writes.setLimit(limit); }
    void setWriteListener(std::function<void(const VariableWrite&)> listener) {
        m_listener = std::move(listener);
    }

private:
    std::map<std::string, Value> m_values; // by variableKey
    History<VariableWrite> m_writes;
    std::function<void(const VariableWrite&)> m_listener;
};

// The short part of a variable name in lower case: what names are matched by.
std::string variableKey(std::string_view name);

} // namespace rotavist::platform
