// Short forms of the members the control reads and writes on its labels, bars, keys and
// components, all by late binding: visibility, caption and width through the ids looked up
// once, the rest by name or id. Each throws the object's Failure.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/core/control/child_handle.h"
#include "rotavist/core/outside/automation_object.h"
#include "rotavist/core/outside/data_acquisition.h"

#include <memory>
#include <string>
#include <string_view>

namespace rotavist::access {

// Geometry travels as a Double holding the 32-bit float.
inline Value twips(float value) {
    return Value(static_cast<double>(value));
}
inline Value flag(bool value) {
    return Value::boolean(value);
}

// A placement or property member read as a 32-bit float.
float floatMember(AutomationObject& object, std::string_view member);
void setVisible(const ChildHandle& child, bool visible);
bool isVisible(const ChildHandle& child);
// Whether the caption reads other than the text or the value's text; what already is text
// is compared as it is, without a copy.
bool captionDiffers(const ChildHandle& child, std::string_view text, char decimalPoint);
bool captionDiffersFromValue(const ChildHandle& child, const Value& value, char decimalPoint);
void setCaption(const ChildHandle& child, std::string text);
// Whether the width reads other than width, by the value rules' comparison.
bool widthDiffers(const ChildHandle& child, std::int16_t width);
void setWidth(const ChildHandle& child, std::int16_t width);
void setForeColor(AutomationObject& object, std::int32_t colour);

// The font of a host label, and the font of the VisiWin language-index label.
std::shared_ptr<AutomationObject> labelFont(AutomationObject& label);
std::shared_ptr<AutomationObject> indexFont(AutomationObject& indexLabel);

// The label takes the font name, or the character set, that the language index carries.
void copyFontName(AutomationObject& indexLabel, AutomationObject& label);
void copyFontCharset(AutomationObject& indexLabel, AutomationObject& label);

// The data-acquisition object held, or Failure 91 when none is.
DataAcquisitionObject& source(const std::shared_ptr<DataAcquisitionObject>& object);

} // namespace rotavist::access
