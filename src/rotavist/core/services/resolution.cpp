#include "rotavist/core/services/resolution.h"

#include "rotavist/core/base/value.h"
#include "rotavist/core/services/procedure.h"

namespace rotavist {

namespace {

// The screen height of the widths the layout knows; 0 for any other width.
std::int16_t screenHeight(std::int16_t width) {
    switch (width) {
    case 800:
        return 600;
    case 1024:
        return 768;
    case 1280:
        return 1024;
    default:
        return 0;
    }
}

// Division in 64-bit floating point with the platform's failures, stored as 32-bit float.
float ratio(std::int16_t numerator, std::int16_t denominator) {
    return static_cast<float>((Value(numerator) / Value(denominator)).toDouble());
}

} // namespace

void HoleAufloesung(ModuleContext& context, std::int16_t designWidth) {
    ResolutionState& state = context.resolution();
    std::int16_t designHeight = 0;
    Procedure p(context, "HoleAufloesung");

    p([&] { designHeight = screenHeight(designWidth); });
    p([&] {
        const std::int16_t resolutionClass =
            context.variables().ReadVariable(kAufloesungVariable).toInt16();
        state.resolutionClass = resolutionClass;
    });
    if (p.test([&] { return state.resolutionClass > designWidth || state.resolutionClass < 800; }))
        p([&] { state.resolutionClass = designWidth; });
    p([&] {
        const std::string text = Value(state.resolutionClass).toText(context.decimalPoint());
        state.resolutionText = text;
    });
    p([&] {
        const float twips = context.platform().twipsPerPixelX();
        state.twipsPerPixelX = twips;
    });
    p([&] {
        const float twips = context.platform().twipsPerPixelY();
        state.twipsPerPixelY = twips;
    });
    p([&] {
        const float horizontal = ratio(state.resolutionClass, designWidth);
        state.horizontalRatio = horizontal;
    });
    // Only the widths with a known screen height have a vertical ratio; any other class keeps
    // the previous one.
    switch (state.resolutionClass) {
    case 800:
    case 1024:
    case 1280:
        p([&] {
            const float vertical = ratio(screenHeight(state.resolutionClass), designHeight);
            state.verticalRatio = vertical;
        });
        break;
    default:
        break;
    }
    p([&] {
        const bool arabic = context.variables().ReadVariable(kArabischVariable).toBool();
        state.arabic = arabic;
    });
}

} // namespace rotavist
