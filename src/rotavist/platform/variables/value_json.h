// Process-variable values written as JSON, as variables.json and the command line give them:
// a whole number becomes the narrowest of 16-bit integer, 32-bit integer and double that holds
// it; a number with a fraction or exponent a double; true/false a Boolean; a string a text;
// null the empty value.
#pragma once

#include "rotavist/core/base/value.h"

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace rotavist::platform {

// Throws Failure 13 for an array or an object, which no process variable holds.
Value valueFromJson(const nlohmann::json& json);

// The same for JSON text ("3", "\"M1\"", "true"). Throws Failure 13 naming the text when it is
// no JSON or no value.
Value valueFromJsonText(std::string_view text);

// Empty → null, Boolean → true/false, numbers → numbers, a date → its text form, a text → a
// string, an array → an array of columns, an object reference → null.
nlohmann::json valueToJson(const Value& value);

} // namespace rotavist::platform
