// Places and styles one visual object for the screen resolution in use: its font (or, for a
// VisiWin language label, its font class and alignment), then height, left, top and width.
#pragma once

#include "rotavist/core/common/component.h"
#include "rotavist/core/outside/automation_object.h"

#include <cstdint>
#include <memory>

namespace rotavist {

// A geometry value of 0 keeps the object's own value, rescaled to whole pixels of the
// resolution in use when that differs from the design resolution. Reads the resolution
// state. Each failing step (a missing font or property, a design twips per pixel of 0) is
// reported ("PosObjekt") and the next step runs. The caller's reference is cleared at the end.
void PosObjekt(Component& component, std::shared_ptr<AutomationObject>& object, float height,
               float left, float top, float width, bool scaleFont, std::int16_t minFontSize,
               std::int16_t designResolution, std::int16_t designTwipsX, std::int16_t designTwipsY,
               bool keepAlignment);

} // namespace rotavist
