// Passing error reports on to the error-message component, which the first report creates
// and the tear-down of a control closes.
#pragma once

#include "rotavist/core/services/module_context.h"

#include <string>
#include <string_view>

namespace rotavist {

// Creates the reporter on the first report (first = true), otherwise reuses it. Catches
// nothing: a failure to create the reporter or of the report call reaches the caller.
void ErrMessage(ModuleContext& context, double number, const std::string& description,
                const std::string& source, std::string_view procedure);

// Calls "CloseMe" and releases the reporter when reports were made; ignores its failures.
void CloseErrMessage(ModuleContext& context);

} // namespace rotavist
