// Reading the production-data record when its source reports new data, and the error
// indication that hides the values of a faulty record and marks missing shift data.
#include "rotavist/core/control/rotavist_control.h"

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/object_access.h"
#include "rotavist/core/control/range_shape.h"
#include "rotavist/core/control/shift_record.h"

namespace rotavist {

namespace {

using namespace child;

constexpr const char* kNone = "none";

} // namespace

void RotavistControl::DatenVrx_OnNewData() {
    Procedure p(m_context, "DatenVrx_OnNewData");
    p([&] { HoleDaten(); });
}

void RotavistControl::HoleDaten() {
    Procedure p(m_context, "HoleDaten");
    ControlState& s = m_state;
    // A failed read or a record of the wrong shape is a fault, not a report.
    const auto flagged = p.flagOnFailure(s.DatenFehler);
    p([&] { s.DatenFehler = false; });
    p([&] {
        Value record = s.Daten;
        access::source(s.DatenVrx).ReadRange(record::kProductionRange, record, -1, 1, 0);
        s.Daten = std::move(record);
    });
    if (p.test([&] {
            return !record::hasShape(s.Daten, record::kLastColumn, record::kLastRow) ||
                   s.DatenFehler;
        }))
        p([&] { s.DatenFehler = true; });
    p([&] { WerteAnzeigen(); });
    p([&] { FehlerAnzeigen(false); });
}

void RotavistControl::FehlerAnzeigen(bool Alles) {
    Procedure p(m_context, "FehlerAnzeigen");
    const ControlState& s = m_state;
    if (p.test([&] { return s.DatenFehler; })) {
        m_shown.forget();
        for (int i = 1; i <= kRows; ++i) {
            p([&] { access::setVisible(handle(kDrehBeschriftung, i), false); });
            p([&] { access::setVisible(handle(kZeit, i), false); });
            p([&] { access::setVisible(handle(kDrehBalken, i), false); });
        }
        p([&] { access::setVisible(handle(kDrehGesammt), false); });
        p([&] { access::setVisible(handle(kDurchZahl), false); });
    }
    if (p.test([&] { return Alles || s.DatumFehler; }))
        p([&] { access::setCaption(handle(kDatumAnzeige), kNone); });
    if (p.test([&] { return Alles || s.ZeitFehler; }))
        p([&] { access::setCaption(handle(kZeitAnzeige), kNone); });
}

} // namespace rotavist
