// Places and styles one visual object for the screen resolution in use: its font (or, for a
// VisiWin language label, its font class and alignment), then height, left, top and width.
#pragma once

#include "rotavist/core/outside/automation_object.h"
#include "rotavist/core/services/module_context.h"

#include <cstdint>
#include <memory>

namespace rotavist {

// Twips for the object; a value of 0 keeps the object's own value, rescaled to whole pixels
// of the resolution in use when that differs from the design resolution.
struct ObjectGeometry {
    float height = 0;
    float left = 0;
    float top = 0;
    float width = 0;
};

// Whether the font size follows the screen (and a language label gets its font class).
enum class FontScaling : bool { Keep, Scale };
// Whether a language label's alignment is mirrored on an Arabic screen.
enum class ArabicAlignment : bool { Mirror, Keep };

// The screen the object was designed for.
struct DesignScreen {
    std::int16_t minFontSize = 0;
    std::int16_t resolution = 0;
    std::int16_t twipsPerPixelX = 0;
    std::int16_t twipsPerPixelY = 0;
};

// Reads the resolution state. Each failing step (a missing font or property, a design twips
// per pixel of 0) is reported ("PosObjekt") and the next step runs. The caller's reference is
// cleared at the end.
void PosObjekt(ModuleContext& context, std::shared_ptr<AutomationObject>& object,
               ObjectGeometry geometry, FontScaling font, const DesignScreen& design,
               ArabicAlignment alignment);

} // namespace rotavist
