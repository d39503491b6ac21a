// Showing a good production-data record: eight rows of caption, duration and bar, the total
// and the summary figure. Captions and widths are written only when they change; those of
// cells the last clean pass showed as they are now are not even read.
#include "rotavist/core/control/rotavist_control.h"

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/object_access.h"
#include "rotavist/core/control/shift_record.h"

#include <optional>
#include <string>

namespace rotavist {

namespace {

using namespace child;

constexpr const char* kDuration = record::kDurationFormat;
using record::kCaptionColumn;
using record::kDurationColumn;
using record::kSummaryColumn;
using record::kSummaryRow;

} // namespace

// Steps run in a fixed order: the total comes first because every bar is a share of it, then the
// rows, then the summary. Each p(...) is a step of its own, so a cell that fails doesn't keep the
// later ones from being shown. With DatenFehler set, the method returns before it touches the
// display or m_shown.
void RotavistControl::WerteAnzeigen() {
    Procedure p(m_context, "WerteAnzeigen");
    const ControlState& s = m_state;
    const char dp = m_context.decimalPoint();
    if (p.test([&] { return s.DatenFehler; }))
        return;
    if (m_shown.shows(s.Daten, s.BalkenMax)) {
        showVisibilityAgain(p);
        return;
    }
    // The copy must be taken before forget(): the comparisons below ask it what the last clean
    // pass showed, while m_shown is refilled for this pass.
    const ShownRecord before = m_shown;
    m_shown.forget();

    Value total;
    // The sum is built in a local and moved out only when every addition has succeeded, so a
    // failing row leaves total empty rather than holding part of the sum.
    p([&] {
        Value sum = s.Daten.at(kDurationColumn, 0);
        for (int r = 1; r < kRows; ++r)
            sum = sum + s.Daten.at(kDurationColumn, r);
        total = std::move(sum);
    });
    // Each text is formatted once; one that failed fails its write again.
    std::optional<std::string> totalText;
    if (!before.showsTotal(total, dp) && p.test([&] {
            totalText = total.format(kDuration, dp);
            return access::captionDiffers(handle(kDrehGesammt), *totalText, dp);
        }))
        p([&] {
            access::setCaption(handle(kDrehGesammt),
                               totalText ? *totalText : total.format(kDuration, dp));
        });
    p([&] {
        // Remembered before the call, because showVisibilityAgain replays this flag when the same
        // record comes again.
        m_shown.totalVisible = total.compareWith(0) != 0;
        access::setVisible(handle(kDrehGesammt), m_shown.totalVisible);
    });
    for (int i = 1; i <= kRows; ++i)
        showRow(p, i, total, before);
    // A lambda, so that the cell is looked up inside each step and a failing look-up counts as
    // that step's failure.
    const auto summary = [&]() -> const Value& { return s.Daten.at(kSummaryColumn, kSummaryRow); };
    if (!before.showsSummary(s.Daten, dp) &&
        p.test([&] { return access::captionDiffersFromValue(handle(kDurchZahl), summary(), dp); }))
        p([&] { access::setCaption(handle(kDurchZahl), summary().toText(dp)); });
    p([&] {
        m_shown.summaryVisible = summary().compareWith(0) != 0;
        access::setVisible(handle(kDurchZahl), m_shown.summaryVisible);
    });
    // A pass with a failure is done in full next time, so its reports come again.
    if (!p.anyFailed()) {
        // Stored after the last reader of total, which is moved from here. The valid flag comes
        // last, so a copy that throws midway does not mark the new record as shown.
        m_shown.record = s.Daten;
        m_shown.total = std::move(total);
        m_shown.barMax = s.BalkenMax;
        m_shown.decimalPoint = dp;
        m_shown.valid = true;
    }
}

// Replays the flags the last clean pass left in m_shown, without reading the record or touching
// captions and widths.
void RotavistControl::showVisibilityAgain(Procedure& p) {
    p([&] { access::setVisible(handle(kDrehGesammt), m_shown.totalVisible); });
    for (int i = 1; i <= kRows; ++i) {
        // Child objects count from 1, the flags from 0: row 3 reads rowVisible[2].
        const bool visible = m_shown.rowVisible[static_cast<std::size_t>(i - 1)];
        p([&] { access::setVisible(handle(kDrehBeschriftung, i), visible); });
        p([&] { access::setVisible(handle(kZeit, i), visible); });
        p([&] { access::setVisible(handle(kDrehBalken, i), visible); });
    }
    p([&] { access::setVisible(handle(kDurchZahl), m_shown.summaryVisible); });
}

// Here i is the child objects' index, 1 to kRows, and r the record's row, one less. The
// comparisons use before, since m_shown is already being rewritten.
void RotavistControl::showRow(Procedure& p, int i, const Value& total, const ShownRecord& before) {
    const ControlState& s = m_state;
    const char dp = m_context.decimalPoint();
    const int r = i - 1;
    const auto duration = [&]() -> const Value& { return s.Daten.at(kDurationColumn, r); };
    const auto text = [&]() -> const Value& { return s.Daten.at(kCaptionColumn, r); };

    const bool hidden =
        p.test([&] { return duration().compareWith(0) == 0 || duration().isEmpty(); });
    m_shown.rowVisible[static_cast<std::size_t>(r)] = !hidden;
    if (hidden) {
        // A row without time is hidden; its caption and width stay for when it comes back.
        p([&] { access::setVisible(handle(kDrehBeschriftung, i), false); });
        p([&] { access::setVisible(handle(kZeit, i), false); });
        p([&] { access::setVisible(handle(kDrehBalken, i), false); });
        return;
    }
    if (!before.showsRowCell(s.Daten, kCaptionColumn, r, dp) && p.test([&] {
            return access::captionDiffersFromValue(handle(kDrehBeschriftung, i), text(), dp);
        }))
        p([&] { access::setCaption(handle(kDrehBeschriftung, i), text().toText(dp)); });
    std::optional<std::string> time;
    if (!before.showsRowCell(s.Daten, kDurationColumn, r, dp) && p.test([&] {
            time = duration().format(kDuration, dp);
            return access::captionDiffers(handle(kZeit, i), *time, dp);
        }))
        p([&] {
            access::setCaption(handle(kZeit, i), time ? *time : duration().format(kDuration, dp));
        });
    // The bar depends on the total as well as on its own duration, so a change in another row can
    // resize it.
    if (!before.showsBar(s.Daten, r, total, s.BalkenMax))
        showBar(p, i, total);
    // Shown only after caption, time and width are set, so a returning row does not appear with
    // its old contents.
    p([&] { access::setVisible(handle(kDrehBeschriftung, i), true); });
    p([&] { access::setVisible(handle(kZeit, i), true); });
    p([&] { access::setVisible(handle(kDrehBalken, i), true); });
}

// The width is BalkenMax * duration / total. With BalkenMax 3000, a duration of 120 and a total of
// 480 it is 750.
void RotavistControl::showBar(Procedure& p, int i, const Value& total) {
    const Value full(static_cast<double>(m_state.BalkenMax));
    // A bar whose share cannot be computed (a total of 0) keeps the width it has.
    std::optional<Value> share;
    p([&] {
        Value b = full * m_state.Daten.at(kDurationColumn, i - 1) / total;
        share = std::move(b);
    });
    if (!share)
        return;
    // A share can exceed the full width when another row is negative: durations 500 and -100 total
    // 400, and 3000 * 500 / 400 = 3750 is cut to 3000.
    if (p.test([&] { return share->compareWith(full.toDouble()) > 0; }))
        p([&] { share = full; });
    std::optional<std::int16_t> width;
    // The width is set only after the conversion succeeds; if it fails, the bar keeps its present
    // width.
    p([&] {
        const std::int16_t w = share->toInt16();
        width = w;
    });
    if (!width)
        return;
    if (p.test([&] { return access::widthDiffers(handle(kDrehBalken, i), *width); }))
        p([&] { access::setWidth(handle(kDrehBalken, i), *width); });
}

} // namespace rotavist
