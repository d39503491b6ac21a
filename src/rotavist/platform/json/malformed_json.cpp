#include "rotavist/platform/json/malformed_json.h"

#include <algorithm>

namespace rotavist::platform {

namespace {

// Line and column of the byte a parse stopped at; the parser counts bytes from 1 and puts a
// line end on the next line.
std::string position(std::string_view text, std::size_t byte) {
    const std::size_t stop = std::min(byte == 0 ? 0 : byte - 1, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < stop; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's reason without its "[json.exception.…] " prefix, its own position and the text
// it last read.
std::string reasonOf(const std::string& what, bool positioned) {
    std::string reason = what;
    if (reason.starts_with('['))
        if (const auto end = reason.find("] "); end != std::string::npos)
            reason.erase(0, end + 2);
    if (positioned) {
        const auto column = reason.find("column ");
        if (const auto colon = reason.find(": ", column == std::string::npos ? 0 : column);
            colon != std::string::npos)
            reason.erase(0, colon + 2);
    }
    if (const auto lastRead = reason.find("; last read"); lastRead != std::string::npos)
        reason.erase(lastRead);
    return reason;
}

} // namespace

std::string malformedJson(std::string_view text, std::optional<std::size_t> byte,
                          const std::string& what) {
    if (byte)
        return "malformed JSON at " + position(text, *byte) + ": " + reasonOf(what, true);
    // A number out of range and the like: as unreadable as a syntax error.
    return "malformed JSON: " + reasonOf(what, false);
}

std::string malformedJson(std::string_view text, const nlohmann::json::exception& error) {
    const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&error);
    return malformedJson(text, parse ? std::optional<std::size_t>(parse->byte) : std::nullopt,
                         error.what());
}

} // namespace rotavist::platform
