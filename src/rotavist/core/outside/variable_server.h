// The HMI's process-variable server: named values shared by the screens of a line.
#pragma once

#include "rotavist/core/base/value.h"

#include <string>

namespace rotavist {

class VariableServer {
public:
    virtual ~VariableServer() = default;
    // Throws Failure when the variable cannot be written.
    virtual void WriteVariable(const std::string& name, const Value& value) = 0;
    // Throws Failure naming the variable when it is unknown or unreadable.
    virtual Value ReadVariable(const std::string& name) = 0;
};

} // namespace rotavist
