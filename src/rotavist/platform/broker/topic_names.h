// Names inside one topic level: "/" would split the level and "+" and "#" are wildcards to a
// subscriber, so they, "%" and control characters travel percent-encoded ("%2F").
#pragma once

#include <string>
#include <string_view>

namespace rotavist::platform {

std::string encodeTopicLevel(std::string_view name);
// The reverse; a "%" not followed by two hexadecimal digits stays as it is.
std::string decodeTopicLevel(std::string_view level);

} // namespace rotavist::platform
