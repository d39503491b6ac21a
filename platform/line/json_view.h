// Values and reports as the scriptable view prints them.
#pragma once

#include "rotavist/core/common/value.h"
#include "rotavist/platform/components/error_report_record.h"

#include <nlohmann/json.hpp>

#include <string>

namespace rotavist::platform {

// Empty → null, Boolean → true/false, numbers → numbers, a date → its text form, a text → a
// string, an array → an array of columns, an object reference → null.
nlohmann::json valueToJson(const Value& value);

nlohmann::json reportToJson(const ErrorReport& report);

// Every string of json that names a path below root becomes relative to it ("components/…").
void relativisePaths(nlohmann::json& json, const std::string& root);

} // namespace rotavist::platform
