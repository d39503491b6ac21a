// Percent-encoding of request targets, one rule for the server's asset paths and the site's
// paths and queries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rotavist::web {

// The text percent-decoded ('+' as a space where plusIsSpace, as in a query); none when an
// escape is malformed or anything decodes to NUL.
std::optional<std::string> percentDecoded(std::string_view text, bool plusIsSpace = false);

// The text percent-encoded for a path segment: only unreserved characters stay as they are.
std::string encodedSegment(std::string_view text);

} // namespace rotavist::web
