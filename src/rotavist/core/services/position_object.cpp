/*
 * Fits one automation object to the screen by reading and writing its properties by name. The
 * scale factors come first, then the font size or font class and alignment, and last the geometry,
 * which divides by those factors. Each step is its own Procedure statement, so a failing one
 * leaves its local variable as it was and later steps run with that value. HoleAufloesung must
 * have filled the resolution state before, since twips of 0 there make both factors 0.
 */
#include "rotavist/core/services/position_object.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/base/value.h"
#include "rotavist/core/services/procedure.h"

#include <cmath>
#include <string_view>

namespace rotavist {

namespace {

// Turns a null reference into a Failure, which the surrounding statement can handle, instead of a
// null dereference.
AutomationObject& need(const std::shared_ptr<AutomationObject>& object) {
    if (!object)
        throw standardFailure(err::kObjectNotSet);
    return *object;
}

AutomationObject& fontOf(AutomationObject& object) {
    return need(object.getByName("Font").object());
}

// 32-bit float division with the platform's failures instead of infinities.
float divide(float numerator, float denominator) {
    // Tested before dividing, so that 0 / 0 also counts as a division by zero and not as an
    // overflow.
    if (denominator == 0)
        throw standardFailure(err::kDivisionByZero);
    const float quotient = numerator / denominator;
    if (!std::isfinite(quotient))
        throw standardFailure(err::kOverflow);
    return quotient;
}

bool isLanguageIndex(const AutomationObject& object) {
    return ascii::equalIgnoringCase(object.typeName(), "VWSINDEX");
}

// The whole part (rounded down) as a 16-bit integer; 6 when it does not fit.
std::int16_t wholeInt16(float value) {
    // Rounding down comes before the conversion, so 9.75 gives 9 however the conversion itself
    // rounds.
    return Value(static_cast<double>(std::floor(value))).toInt16();
}

// Widened to 32 bits so that the caller can add 3 without overflow.
std::int32_t alignmentOf(AutomationObject& object) {
    return object.getByName("Alignment").toInt16();
}

} // namespace

void PosObjekt(ModuleContext& context, std::shared_ptr<AutomationObject>& object,
               ObjectGeometry geometry, FontScaling font, const DesignScreen& design,
               ArabicAlignment alignment) {
    const ResolutionState& state = context.resolution();
    float factorX = 0;
    float factorY = 0;
    std::int16_t size = 0;
    Procedure p(context, "PosObjekt");
    const bool rescale = state.resolutionClass != design.resolution;

    p([&] {
        const float factor = divide(state.twipsPerPixelX * state.twipsPerPixelX,
                                    static_cast<float>(design.twipsPerPixelX));
        // When the division fails the factor stays 0, and every later rescale on this axis then
        // fails in divide too and leaves its property alone.
        factorX = factor;
    });
    p([&] {
        const float factor = divide(state.twipsPerPixelY * state.twipsPerPixelY,
                                    static_cast<float>(design.twipsPerPixelY));
        factorY = factor;
    });

    if (font == FontScaling::Scale) {
        p([&] {
            const std::int16_t own = fontOf(need(object)).getByName("Size").toInt16();
            size = own;
        });
        if (rescale) {
            p([&] {
                // Read again as a float so that the fraction counts: 13.5 at a ratio of 0.75 is
                // 10.125, stored as 10. If this step fails, the unscaled size read above stays.
                const float own = fontOf(need(object)).getByName("Size").toSingle();
                const std::int16_t scaled = wholeInt16(state.verticalRatio * own);
                size = scaled;
            });
            // The lower limit applies only to a rescaled object; at the design resolution a
            // smaller size is kept.
            if (size < design.minFontSize)
                p([&] { size = design.minFontSize; });
        }
        // A type query that fails counts as true, so such an object takes the label branch.
        if (p.test([&] { return isLanguageIndex(need(object)); })) {
            p([&] {
                const Value fontClass("LSU" + Value(size).toText(context.decimalPoint()));
                need(object).putByName("FontClass", fontClass);
            });
            if (alignment == ArabicAlignment::Mirror && state.arabic) {
                if (p.test([&] {
                        const std::int16_t alignment = alignmentOf(need(object));
                        // Only 0 to 2 are shifted, to 3 to 5, so a second call does not shift an
                        // already mirrored label again.
                        return alignment >= 0 && alignment <= 2;
                    }))
                    p([&] {
                        const Value mirrored(Value(alignmentOf(need(object)) + 3).toInt16());
                        need(object).putByName("Alignment", mirrored);
                    });
            }
        } else {
            p([&] { fontOf(need(object)).putByName("Size", Value(size)); });
        }
    }

    // Height, left, top, width: a given value is set as it is, an own value rescaled.
    const auto place = [&](const char* property, float given, float ratio, const float& factor,
                           float twipsPerPixel) {
        if (given != 0) {
            p([&] { need(object).putByName(property, Value(static_cast<double>(given))); });
        } else if (rescale) {
            p([&] {
                const float own = need(object).getByName(property).toSingle();
                // Rounds down to whole pixels, then returns to twips. With 15 twips per pixel on
                // both screens the factor is 15: 1000 at a ratio of 0.8 is 800, 53.3 pixels, so 53
                // * 15 = 795.
                const float value = std::floor(divide(own * ratio, factor)) * twipsPerPixel;
                need(object).putByName(property, Value(static_cast<double>(value)));
            });
        }
    };
    place("Height", geometry.height, state.verticalRatio, factorY, state.twipsPerPixelY);
    place("Left", geometry.left, state.horizontalRatio, factorX, state.twipsPerPixelX);
    place("Top", geometry.top, state.verticalRatio, factorY, state.twipsPerPixelY);
    place("Width", geometry.width, state.horizontalRatio, factorX, state.twipsPerPixelX);

    // This is the caller's own pointer, so a caller that still needs the object must hold another
    // reference.
    object.reset();
}

} // namespace rotavist
