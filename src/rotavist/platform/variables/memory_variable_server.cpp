/*
 * Holds variables in a map keyed by variableKey, so loading, setting, writing, reading and lookup
 * agree on which names are the same. Loading runs in stages: read, parse, check the names, convert
 * into a side map, and only then merge, so a refused file leaves the store as it was. Writes also
 * enter a history and reach the listener; set and loading skip both.
 */
#include "rotavist/platform/variables/memory_variable_server.h"

#include "rotavist/platform/json/malformed_json.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/profile/line_file.h"
#include "rotavist/platform/variables/value_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace rotavist::platform {

namespace {

constexpr std::uintmax_t kMaxFileSize = 16u * 1024u * 1024u;

Failure badFile(std::string_view origin, const std::string& why) {
    return Failure(err::kInvalidProcedureCall, "File '" + std::string(origin) + "' " + why);
}

} // namespace

std::string variableKey(std::string_view name) {
    // "Ch-1.intern<.Aktuelle_Maschine>" becomes "aktuelle_maschine". A name with "<." but no ">"
    // after it is kept whole.
    const auto open = name.find("<.");
    if (open != std::string_view::npos) {
        const auto close = name.find('>', open + 2);
        if (close != std::string_view::npos)
            name = name.substr(open + 2, close - open - 2);
    }
    std::string key(name);
    // Only the letters A to Z are folded, byte by byte and whatever the locale, so "Ü" and "ü"
    // stay different keys.
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

void MemoryVariableServer::loadFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    // The error_code overload reports trouble as false instead of throwing, and a directory ends
    // up here too.
    if (!std::filesystem::is_regular_file(file, ec))
        throw Failure(err::kFileNotFound, "File not found: '" + name + "'");
    LineFileText read;
    try {
        read = readLineFile(file, kMaxFileSize);
    } catch (const LineFileRefused& refused) {
        // The file can vanish between the check above and the read, hence a second way to the
        // not-found failure; other refusals keep the reader's own reason.
        if (refused.missing())
            throw Failure(err::kFileNotFound, "File not found: '" + name + "'");
        throw badFile(name, refused.what());
    }
    loadText(read.text, name);
}

void MemoryVariableServer::loadText(std::string_view text, std::string_view origin) {
    nlohmann::json document;
    // The parser keeps the last of two equal keys without a word, so the names are collected
    // as they are read: a variable given twice is a mistake the file's author must see.
    std::map<std::string, std::string> names; // variableKey to the name as written
    std::string twice;
    const auto collectNames = [&](int depth, nlohmann::json::parse_event_t event,
                                  nlohmann::json& parsed) {
        // Depth 1 is the outermost object, so keys of nested objects are not counted as variables.
        // Only the first clash is kept: "Aktiv" followed by "x<.aktiv>" gives "names the variable
        // 'Aktiv' twice (also as 'x<.aktiv>')".
        if (depth == 1 && event == nlohmann::json::parse_event_t::key && twice.empty()) {
            const auto& name = parsed.get_ref<const std::string&>();
            const auto [it, added] = names.try_emplace(variableKey(name), name);
            if (!added)
                twice = it->second == name ? "names the variable '" + name + "' twice"
                                           : "names the variable '" + it->second +
                                                 "' twice (also as '" + name + "')";
        }
        return true;
    };
    try {
        document = nlohmann::json::parse(text, collectNames);
    } catch (const nlohmann::json::exception& e) {
        throw badFile(origin, "holds " + malformedJson(text, e));
    }
    if (!document.is_object())
        throw badFile(origin, "holds no JSON object of variable names and values");
    // Thrown only after the parse, so malformed JSON is reported ahead of a repeated name.
    if (!twice.empty())
        throw badFile(origin, twice);

    std::map<std::string, Value> loaded;
    for (const auto& item : document.items()) {
        const std::string& name = item.key();
        Value value;
        try {
            value = valueFromJson(item.value());
        } catch (const Failure&) {
            throw Failure(err::kTypeMismatch,
                          "Variable '" + name + "' in '" + std::string(origin) + "' is a JSON " +
                              (item.value().is_array() ? "array" : "object") +
                              "; only numbers, strings, true, false and null are values");
        }
        // No key can collide here, since names with equal keys were refused above.
        loaded.emplace(variableKey(name), std::move(value));
    }
    for (auto& [key, value] : loaded)
        m_values[key] = std::move(value);
}

void MemoryVariableServer::set(const std::string& name, Value value) {
    m_values[variableKey(name)] = std::move(value);
}

void MemoryVariableServer::WriteVariable(const std::string& name, const Value& value) {
    m_values[variableKey(name)] = value;
    m_writes.push({name, value});
    // The listener gets the stored entry, not the argument. back() exists even with a limit of 1,
    // because trimming drops from the front and a limit of 0 means unbounded.
    if (m_listener)
        m_listener(m_writes.entries().back());
}

Value MemoryVariableServer::ReadVariable(const std::string& name) {
    const auto it = m_values.find(variableKey(name));
    if (it == m_values.end())
        throw Failure(kUnknownVariable, "Variable '" + name + "' is unknown", kSource);
    return it->second;
}

bool MemoryVariableServer::contains(std::string_view name) const {
    return m_values.count(variableKey(name)) != 0;
}

} // namespace rotavist::platform
