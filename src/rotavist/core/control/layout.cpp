// Layout and colouring at start-up, and the resize: every child is placed for the screen in
// use from its design geometry, the shift keys in a row from the right, the display rows one
// under the other with their bars beside them.
#include "rotavist/core/control/rotavist_control.h"

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/object_access.h"
#include "rotavist/core/outside/key_members.h"
#include "rotavist/core/outside/language_members.h"
#include "rotavist/core/services/picture.h"
#include "rotavist/core/services/position_object.h"

namespace rotavist {

namespace {

using namespace child;
using access::floatMember;
using access::twips;

// 1024 and 1280 pixels at the 15 twips per pixel of kDesignScreen: 1024 * 15 = 15360 down, 1280 *
// 15 = 19200 across.
constexpr float kDesignHeight = 15360;
constexpr float kDesignWidth = 19200;
constexpr DesignScreen kDesignScreen{
    .minFontSize = 8, .resolution = 1280, .twipsPerPixelX = 15, .twipsPerPixelY = 15};
constexpr auto kScale = FontScaling::Scale;
constexpr auto kKeep = FontScaling::Keep;
constexpr std::int16_t kRightAligned = 1;

} // namespace

// Runs inside a step of the caller's Procedure, since childRef throws Failure 438 for a child that
// was not created. Members left out of geometry reach PosObjekt with the defaults of
// ObjectGeometry.
void RotavistControl::place(ChildName name, int index, ObjectGeometry geometry, FontScaling font) {
    // PosObjekt clears the reference it is given.
    auto object = childRef(name, index);
    PosObjekt(m_context, object, geometry, font, kDesignScreen, ArabicAlignment::Mirror);
}

// The order carries data: the branch on the resolution class sets AbstandFaktor and BalkenLinks,
// which placeRows reads, so it has to come first.
void RotavistControl::layOut(Procedure& p) {
    ControlState& s = m_state;
    const ResolutionState& r = m_context.resolution();

    p([&] { m_site.surface().putByName("Height", twips(kDesignHeight * r.verticalRatio)); });
    p([&] { m_site.surface().putByName("Width", twips(kDesignWidth * r.horizontalRatio)); });
    // Top and height add up to the design height, 13740 + 1620 = 15360, so the footer ends at the
    // lower edge of the surface whatever the ratio. Changing one of the two means changing the
    // other.
    p([&] {
        place(kFusszeile, kNoIndex,
              {.height = 1620 * r.verticalRatio,
               .top = 13740 * r.verticalRatio,
               .width = 19200 * r.horizontalRatio},
              kKeep);
    });
    p([&] {
        place(kHeader, kNoIndex,
              {.height = 1560 * r.verticalRatio, .width = 19200 * r.horizontalRatio}, kKeep);
    });
    p([&] { place(kUeberschrift, kNoIndex, {}, kScale); });
    p([&] { place(kDatumAnzeige, kNoIndex, {}, kScale); });
    p([&] { place(kZeitAnzeige, kNoIndex, {}, kScale); });
    if (p.test([&] { return r.resolutionClass == 800; })) {
        // Fixed values for this class, without the ratio: a full bar ends at 5115 + 6765 = 11880,
        // inside the 12000 twips of 800 pixels at 15 twips each.
        p([&] { s.AbstandFaktor = 1; });
        p([&] { s.BalkenLinks = 5115; });
        p([&] { s.BalkenMax = 6765; });
    } else {
        // Made for 1280 pixels: scaled with the screen, so that a full bar stays inside the
        // control at 1024 (at 1280 the ratio is 1).
        p([&] { s.AbstandFaktor = 2; });
        // At ratio 1 a full bar ends at 8230 + 10740 = 18970 of 19200 twips. At 0.8, which is 1024
        // to 1280, it ends at 6584 + 8592 = 15176 of 15360.
        p([&] { s.BalkenLinks = 8230 * r.horizontalRatio; });
        p([&] { s.BalkenMax = 10740 * r.horizontalRatio; });
    }
    placeShiftKeys(p);
    placeRows(p);
    if (p.test([&] { return r.arabic; })) {
        p([&] { child(kUeber, kHeadingIndex).putByName("Alignment", Value(kRightAligned)); });
        for (int i = 1; i <= kRows; ++i)
            p([&] { child(kDrehBeschriftung, i).putByName("Alignment", Value(kRightAligned)); });
        p([&] { child(kDurchBeschriftung).putByName("Alignment", Value(kRightAligned)); });
    }
    colourSurfaceAndKeys(p);
    p([&] { SchichtAuswahlAnzeigen(); });
    colourTexts(p);
    showArchiveKey(p);
}

// Key 1 has the only fixed place; the others hang on it in a chain, so moving key 1 moves the
// whole row. The pixel counts become twips by the screen's own twips per pixel, not by the ratios
// layOut uses.
void RotavistControl::placeShiftKeys(Procedure& p) {
    const ResolutionState& r = m_context.resolution();
    const float tx = r.twipsPerPixelX;
    const float ty = r.twipsPerPixelY;
    // Pixel counts of key 1 at the two screen classes the keys were drawn for.
    if (p.test([&] { return r.resolutionClass == 800; }))
        p([&] {
            place(kSchichtTaste, 1,
                  {.height = 27 * ty, .left = 409 * tx, .top = 94 * ty, .width = 26 * tx}, kScale);
        });
    else
        p([&] {
            place(kSchichtTaste, 1,
                  {.height = 44 * ty, .left = 649 * tx, .top = 163 * ty, .width = 43 * tx}, kScale);
        });
    // Each key one pixel left of its right neighbour, keeping its own rescaled width.
    for (int k = 2; k <= kShiftKeys; ++k)
        p([&] {
            // Reads back what the step before placed, hence the ascending loop. The neighbour's
            // width stands in for the key's own, so the gap is one pixel when both are equally
            // wide: with key 1 at pixel 649 and 43 wide, key 2 starts at 649 - 43 - 1 = 605 and
            // ends at 648.
            AutomationObject& right = child(kSchichtTaste, k - 1);
            const float height = floatMember(right, "Height");
            const float left = floatMember(right, "Left");
            const float width = floatMember(right, "Width");
            const float top = floatMember(right, "Top");
            place(kSchichtTaste, k, {.height = height, .left = left - width - tx, .top = top},
                  kScale);
        });
}

// The rows form a chain: each top is read back from the label above, so the heading comes first,
// then the rows in ascending order, the total and its unit. When one label moves or grows, the
// rows and the total under it follow.
void RotavistControl::placeRows(Procedure& p) {
    const ControlState& s = m_state;
    const float ty = m_context.resolution().twipsPerPixelY;
    auto below = [&](ChildName name, int index, float gap) {
        AutomationObject& above = child(name, index);
        return floatMember(above, "Top") + floatMember(above, "Height") + gap;
    };
    // The time takes the top of its row label and the bar is measured from the time, so the label
    // must be placed before this runs, and the time before the bar.
    auto placeValueAndBar = [&](int i) {
        p([&] {
            place(kZeit, i, {.top = floatMember(child(kDrehBeschriftung, i), "Top")}, kScale);
        });
        p([&] {
            // The bar reaches one pixel beyond the time above and below: at 15 twips per pixel, a
            // time at 3000 with height 300 gets a bar from 2985 that is 330 high and ends at 3315.
            AutomationObject& zeit = child(kZeit, i);
            place(kDrehBalken, i,
                  {.height = floatMember(zeit, "Height") + 2 * ty,
                   .left = s.BalkenLinks,
                   .top = floatMember(zeit, "Top") - ty},
                  kKeep);
        });
    };
    // The wider gap above the first row and above the total row.
    auto wideGap = [&] {
        // In pixels this is 3 * AbstandFaktor + 2, so 5 with factor 1 and 8 with factor 2, against
        // 3 between the other rows.
        const auto factor = static_cast<std::int16_t>(3 * s.AbstandFaktor);
        return static_cast<float>(factor) * ty + 2 * ty;
    };

    p([&] { place(kUeber, kHeadingIndex, {}, kScale); });
    followTitleFont(p, kUeber, kHeadingIndex);
    p([&] {
        place(kDrehBeschriftung, 1, {.top = below(kUeber, kHeadingIndex, wideGap())}, kScale);
    });
    followTitleFont(p, kDrehBeschriftung, 1);
    placeValueAndBar(1);
    p([&] { place(kDurchBeschriftung, kNoIndex, {}, kScale); });
    followTitleFont(p, kDurchBeschriftung, kNoIndex);
    p([&] { place(kDurchZahl, kNoIndex, {}, kScale); });
    for (int i = 2; i <= kRows; ++i) {
        p([&] {
            place(kDrehBeschriftung, i, {.top = below(kDrehBeschriftung, i - 1, 3 * ty)}, kScale);
        });
        followTitleFont(p, kDrehBeschriftung, i);
        placeValueAndBar(i);
    }
    p([&] {
        place(kDrehGesammt, kNoIndex, {.top = below(kDrehBeschriftung, kRows, wideGap())}, kScale);
    });
    p([&] {
        place(kDrehGesammtEinheit, kNoIndex, {.top = floatMember(child(kDrehGesammt), "Top")},
              kScale);
    });
}

void RotavistControl::colourSurfaceAndKeys(Procedure& p) {
    const ControlState& s = m_state;
    p([&] { m_site.surface().putByName("BackColor", Value(s.FarbeHintergrund)); });
    p([&] {
        child(kUeberschrift).put(members::language_index::kBackColor, Value(s.FarbeHintergrund));
    });
    for (int k = 1; k <= kShiftKeys; ++k) {
        p([&] {
            child(kSchichtTaste, k).put(members::key::kBackColor, Value(s.FarbeHintergrund));
        });
        p([&] {
            child(kSchichtTaste, k)
                .put(members::key::kBackColorTasteUnten, Value(s.FarbeTasteUnten));
        });
        p([&] {
            child(kSchichtTaste, k)
                .put(members::key::kShadowColorTopLeft, Value(s.FarbeSchattenLinksOben));
        });
        p([&] {
            child(kSchichtTaste, k)
                .put(members::key::kShadowColorBottomRight, Value(s.FarbeSchattenRechtsUnten));
        });
        // Comes after the four colours of the key, so that one refresh covers them all.
        p([&] { child(kSchichtTaste, k).put(members::key::kRefresh, access::flag(true)); });
    }
}

// Captions and the unit take FarbeText, the figures and bars FarbeWert. A bar needs border and
// fill in the same colour to look like one solid area.
void RotavistControl::colourTexts(Procedure& p) {
    const ControlState& s = m_state;
    p([&] { access::setForeColor(child(kUeber, kHeadingIndex), s.FarbeText); });
    for (int i = 1; i <= kRows; ++i) {
        p([&] { access::setForeColor(child(kDrehBeschriftung, i), s.FarbeText); });
        p([&] { access::setForeColor(child(kZeit, i), s.FarbeWert); });
        p([&] { child(kDrehBalken, i).putByName("BorderColor", Value(s.FarbeWert)); });
        p([&] { child(kDrehBalken, i).putByName("FillColor", Value(s.FarbeWert)); });
    }
    p([&] { access::setForeColor(child(kDrehGesammt), s.FarbeWert); });
    p([&] { access::setForeColor(child(kDrehGesammtEinheit), s.FarbeText); });
    p([&] { access::setForeColor(child(kDurchBeschriftung), s.FarbeText); });
    p([&] { access::setForeColor(child(kDurchZahl), s.FarbeWert); });
}

// At 0 days this returns early, and the last shift key keeps the caption and picture it has.
void RotavistControl::showArchiveKey(Procedure& p) {
    const ControlState& s = m_state;
    if (!p.test([&] { return s.ArchivMaxAgeInDays != 0; }))
        return;
    p([&] { child(kSchichtTaste, kShiftKeys).put(members::key::kCaption, Value("")); });
    p([&] {
        // The folder and the start of the file name are both OcxName: with Abc and a
        // resolutionText of 1280 the path is Abc\AbcMore_1280.gif.
        const std::string& name = s.OcxName;
        auto picture = HoleBild(m_context, name + "\\" + name + "More_" +
                                               m_context.resolution().resolutionText + ".gif");
        child(kSchichtTaste, kShiftKeys).put(members::key::kPicture, Value::object(picture));
    });
    p([&] { child(kSchichtTaste, kShiftKeys).put(members::key::kRefresh, access::flag(true)); });
}

// Writes the same size as layOut and leaves the children alone: their places depend on the
// screen's ratios, not on the size the host asked for.
void RotavistControl::UserControl_Resize() {
    Procedure p(m_context, "UserControl_Resize");
    const ResolutionState& r = m_context.resolution();
    p([&] { m_site.surface().putByName("Height", twips(kDesignHeight * r.verticalRatio)); });
    p([&] { m_site.surface().putByName("Width", twips(kDesignWidth * r.horizontalRatio)); });
}

} // namespace rotavist
