// Showing the date and the start and end times of the shift when the shift-data source
// reports new data; what is missing or malformed is shown as "none".
#include "rotavist/core/control/rotavist_control.h"

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/object_access.h"
#include "rotavist/core/control/range_shape.h"
#include "rotavist/core/control/shift_record.h"

namespace rotavist {

namespace {

using namespace child;

// The day, month and year as one pattern: the date is split once, not once a part.
std::string formatDate(const Value& date, std::int16_t format, char dp) {
    switch (format) {
    case 1:
        return date.format("DD.MM.YYYY", dp);
    case 2:
        return date.format("YYYY/MM/DD", dp);
    default:
        return date.format("MM-DD-YYYY", dp);
    }
}

} // namespace

void RotavistControl::SchichtVrx_OnNewData() {
    Procedure p(m_context, "SchichtVrx_OnNewData");
    ControlState& s = m_state;
    const char dp = m_context.decimalPoint();

    // Date part: a failure marks the date as missing instead of being reported.
    {
        const auto flagged = p.flagOnFailure(s.DatumFehler);
        p([&] { s.DatumFehler = false; });
        Value date;
        p([&] {
            Value range;
            access::source(s.SchichtVrx).ReadRange(record::kDateRange, range, -1, 1, 0);
            date = std::move(range);
        });
        if (p.test([&] { return !record::hasShape(date, 0, 0) || s.DatumFehler; })) {
            p([&] { s.DatumFehler = true; });
        } else {
            p([&] { s.SchichtDatum = date.at(0, 0); });
            p([&] {
                access::setCaption(handle(kDatumAnzeige),
                                   formatDate(s.SchichtDatum, s.DatumFormat, dp));
            });
        }
    }

    // Time part, independent of the date.
    {
        const auto flagged = p.flagOnFailure(s.ZeitFehler);
        p([&] { s.ZeitFehler = false; });
        Value times;
        p([&] {
            Value range;
            access::source(s.SchichtVrx).ReadRange(record::kTimesRange, range, -1, 1, 0);
            times = std::move(range);
        });
        if (p.test([&] { return !record::hasShape(times, 1, 0) || s.ZeitFehler; })) {
            p([&] { s.ZeitFehler = true; });
        } else {
            p([&] { s.SchichtBeginn = times.at(0, 0); });
            p([&] { s.SchichtEnde = times.at(1, 0); });
            p([&] {
                access::setCaption(handle(kZeitAnzeige),
                                   s.SchichtBeginn.format(record::kDurationFormat, dp) + "-" +
                                       s.SchichtEnde.format(record::kDurationFormat, dp));
            });
        }
    }
    p([&] { FehlerAnzeigen(false); });
}

} // namespace rotavist
