// JSON read by simdjson, given to a SAX handler as the events nlohmann's parser gives for the same
// text, in the same order (both members of a duplicate key among them). It declines what
// simdjson refuses and whatever nlohmann might read otherwise (numbers with a fraction or an
// exponent, whose text nlohmann hands along; -0, which nlohmann gives as signed and simdjson as
// 0; nesting deeper than a file of settings needs); the caller then parses the text afresh with
// nlohmann, which also words what is wrong.
#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace rotavist::platform {

// True when the whole text was read and every event given; false when declined or when the
// handler asked to stop. The handler may have seen events before a decline.
bool simdjsonSaxParse(std::string_view text, nlohmann::json_sax<nlohmann::json>& handler);

} // namespace rotavist::platform
