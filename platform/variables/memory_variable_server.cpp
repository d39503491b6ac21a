/*
 * Keeps variable values in memory under normalised names, filled from JSON or by set(), then read
 * and written one at a time. loadFile() checks and reads a file and hands its text to loadText(),
 * which gathers the whole document in a local map before it touches the stored values. Stores and
 * lookups go through variableKey(), so different spellings of a name meet in one entry.
 * WriteVariable() also records the write and tells the listener, which set() does not.
 */
#include "rotavist/platform/variables/memory_variable_server.h"

#include "rotavist/core/common/failure.h"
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

// Line and column of the byte a parse stopped at, counted from 1 as an editor shows them
// (the parser's own count puts a line end on the next line).
std::string position(std::string_view text, std::size_t byte) {
    // Past the last byte stands for the end of the input.
    const std::size_t offset = byte == 0 ? 0 : std::min(byte - 1, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

} // namespace

// Reduces a name to the part between "<." and the next ">", then folds A to Z to lower case:
// "A<.Speed>" and "SPEED" both give "speed". Without the closing bracket the whole name is the
// key.
std::string variableKey(std::string_view name) {
    const auto open = name.find("<.");
    if (open != std::string_view::npos) {
        const auto close = name.find('>', open + 2);
        if (close != std::string_view::npos)
            name = name.substr(open + 2, close - open - 2);
    }
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

void MemoryVariableServer::loadFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::string name = file.string();
    if (!std::filesystem::is_regular_file(file, ec))
        throw Failure(err::kFileNotFound, "File not found: '" + name + "'");
    const auto size = std::filesystem::file_size(file, ec);
    // A size that cannot be had does not end the load; the read below decides then.
    if (!ec && size > kMaxFileSize)
        throw badFile(name, "is larger than " + std::to_string(kMaxFileSize) + " bytes");
    std::ifstream in(file, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // A failed open sets the fail bit without the end-of-file bit, so it is reported here and not
    // as an empty text that is no JSON.
    if (!in && !in.eof())
        throw Failure(err::kFileNotFound, "File not found: '" + name + "' cannot be read");
    loadText(text, name);
}

void MemoryVariableServer::loadText(std::string_view text, std::string_view origin) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // The parser's message opens with its own error id and position, up to the first ": ".
        // That part is dropped because position() supplies the place.
        const auto colon = what.find(": ");
        what = colon == std::string::npos ? what : what.substr(colon + 2);
        throw badFile(origin, "is no valid JSON at " + position(text, e.byte) + ": " + what);
    } catch (const nlohmann::json::exception& e) {
        throw badFile(origin, std::string("is no valid JSON: ") + e.what());
    }
    if (!document.is_object())
        throw badFile(origin, "holds no JSON object of variable names and values");

    // Filled completely before m_values changes, so a document refused halfway leaves the stored
    // values as they were. The name as written stays beside the value for the message about
    // duplicates.
    std::map<std::string, std::pair<std::string, Value>> loaded;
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
        // "Speed" and "SPEED" in one document share a key, and the document is refused instead of
        // one value silently replacing the other.
        auto [it, added] = loaded.try_emplace(variableKey(name), name, std::move(value));
        if (!added)
            throw badFile(origin, "names the variable '" + it->second.first + "' twice (also as '" +
                                      name + "')");
    }
    // Merges into what is there: a variable the document does not name keeps its value.
    for (auto& [key, entry] : loaded)
        m_values[key] = std::move(entry.second);
}

void MemoryVariableServer::set(const std::string& name, Value value) {
    m_values[variableKey(name)] = std::move(value);
}

void MemoryVariableServer::WriteVariable(const std::string& name, const Value& value) {
    m_values[variableKey(name)] = value;
    m_writes.push_back({name, value});
    // Called after the value is stored and recorded, so a listener that reads the variable back
    // gets the new value.
    if (m_listener)
        m_listener(m_writes.back());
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
