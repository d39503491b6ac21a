// The one wording for a JSON file the parser refuses: "malformed JSON at line L, column C: why",
// its position counted from 1 as an editor shows it, the reason without the library's prefix
// and without the bytes it last read (which may be no UTF-8).
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rotavist::platform {

std::string malformedJson(std::string_view text, const nlohmann::json::exception& error);
// The same of a parser's message `what` (a SAX parse's), `byte` where the text is no JSON.
std::string malformedJson(std::string_view text, std::optional<std::size_t> byte,
                          const std::string& what);

} // namespace rotavist::platform
