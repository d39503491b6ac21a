// Values and reports as the scriptable view prints them.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/platform/components/error_report_record.h"
#include "rotavist/platform/variables/value_json.h"

#include <nlohmann/json.hpp>

#include <string>

namespace rotavist::platform {

nlohmann::json reportToJson(const ErrorReport& report);

// Every string of json that names a path below root becomes relative to it ("components/…").
void relativisePaths(nlohmann::json& json, const std::string& root);

} // namespace rotavist::platform
