// The error-report state shared by all controls of a module: the error-message component
// once created, and how many reports it has received.
#pragma once

#include "rotavist/core/outside/automation_object.h"

#include <cstdint>
#include <memory>

namespace rotavist {

struct ErrorReportState {
    std::shared_ptr<AutomationObject> reporter;
    std::int16_t reportCount = 0; // 0: no reporter is held
};

} // namespace rotavist
