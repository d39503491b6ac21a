// Putting the selection into effect: publish it, bring the keys into line, and replace both
// data sources with new ones connected to the selected shift or the archived shift.
#include "rotavist/core/control/rotavist_control.h"

#include "rotavist/core/base/characters.h"
#include "rotavist/core/control/object_access.h"
#include "rotavist/core/control/shift_record.h"
#include "rotavist/core/control/source_part.h"
#include "rotavist/core/control/variable_names.h"

namespace rotavist {

namespace {

constexpr std::int32_t kOpenMode = 0;
constexpr std::int32_t kOpenInterval = 5000;

} // namespace

void RotavistControl::NeueSchicht() {
    Procedure p(m_context, "NeueSchicht");
    ControlState& s = m_state;
    p([&] {
        m_context.variables().WriteVariable(names::kAngewaehlteSchicht,
                                            Value(s.AngewaehlteSchicht));
    });
    p([&] {
        m_context.variables().WriteVariable(names::kDateForArchive, Value(s.DateForArchive));
    });
    p([&] { SchichtAuswahlAnzeigen(); });
    p([&] { FehlerAnzeigen(true); });
    const std::string source = sourcePart(p);

    // Each source is closed before it is released and a new one is created; the flag is set
    // before the new object exists, so it stays set when creating or opening fails.
    {
        const auto messaged = p.showMessageOnFailure("VRX Shift Fault 'new shift'");
        if (p.test([&] { return s.SchichtVrxOffen; }))
            p([&] { access::source(s.SchichtVrx).Close(); });
        p([&] { s.SchichtVrxOffen = true; });
        p([&] { releaseSource(m_schichtSource); });
        p([&] { createSource(m_schichtSource, &RotavistControl::SchichtVrx_OnNewData); });
        p([&] {
            access::source(s.SchichtVrx)
                .Open(source + record::kShiftRanges, kOpenMode, kOpenInterval);
        });
    }
    {
        const auto messaged = p.showMessageOnFailure("VRX Data Fault 'new shift'");
        if (p.test([&] { return s.DatenVrxOffen; }))
            p([&] { access::source(s.DatenVrx).Close(); });
        p([&] { s.DatenVrxOffen = true; });
        p([&] { releaseSource(m_datenSource); });
        p([&] { createSource(m_datenSource, &RotavistControl::DatenVrx_OnNewData); });
        p([&] {
            access::source(s.DatenVrx)
                .Open(source + record::kProductionRanges, kOpenMode, kOpenInterval);
        });
    }
}

std::string RotavistControl::sourcePart(Procedure& p) {
    const ControlState& s = m_state;
    std::string source;
    if (p.test([&] {
            return characterCount(s.DateForArchive) > 1 && opensArchive(s.AngewaehlteSchicht);
        })) {
        // An archived shift: the first three pairs of the selection text in reverse order,
        // then the fourth.
        p([&] { source = record::archivedSourcePart(s.Topic, s.MaschinenBez, s.DateForArchive); });
    } else {
        p([&] {
            source = record::currentSourcePart(
                s.Topic, Value(s.AngewaehlteSchicht).toText(m_context.decimalPoint()));
        });
    }
    return source;
}

} // namespace rotavist
