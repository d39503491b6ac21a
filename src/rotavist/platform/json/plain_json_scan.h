// A quick pass over JSON of the plain kind files written by hand and read at every start are:
// it gives a SAX handler the events nlohmann's parser would give for the same text, about ten
// times cheaper. It declines whatever it is not sure of (a byte-order mark, numbers other than
// small whole ones, a lone surrogate, bytes that are no UTF-8, nesting deeper than a file of
// settings needs, any syntax error); the caller then parses the text afresh with the full
// parser, which also words what is wrong. The handler may have seen events before a decline.
#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace rotavist::platform {

// True when the text was scanned to its end and every event given; false when declined or
// when the handler asked to stop.
bool scanPlainJson(std::string_view text, nlohmann::json_sax<nlohmann::json>& handler);

} // namespace rotavist::platform
