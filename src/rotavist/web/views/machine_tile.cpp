/*
 * Reads a machine's tile out of its scene, as the captions and bar widths the panel's objects have
 * at this moment. Objects are found by name and row; one that is hidden or missing gives an empty
 * text or null instead of an error. The time, state and reason come from the scene's reading, not
 * from its objects. Nothing is kept between calls, so two tiles can be compared to see whether
 * something changed.
 */
#include "rotavist/web/views/machine_tile.h"

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/framework/scene_shape.h"
#include "rotavist/platform/line/shown_shift_name.h"

#include <chrono>
#include <cmath>

namespace rotavist::web {
namespace {

using platform::StatusBand;

// Null when the object found is no label or there is none; shownCaption() accepts that null.
const platform::SceneLabel* label(const platform::Scene& scene, child::ChildName name,
                                  int index = kNoIndex) {
    return dynamic_cast<const platform::SceneLabel*>(scene.find(name.text, index));
}

// The caption of a label the panel shows, empty for a hidden or missing one.
std::string shownCaption(const platform::SceneLabel* label) {
    return label && label->placement().visible ? label->caption() : std::string();
}

// A bar's width as a share (in %, one decimal) of the full bar the layout gave the control, as
// `rotavist show` tells it; none for a hidden row or without a full bar.
nlohmann::json barShare(const platform::Scene& scene, int row, double fullBar) {
    const auto* bar =
        dynamic_cast<const platform::SceneShape*>(scene.find(child::kDrehBalken.text, row));
    // Written as !(fullBar > 0) so that NaN is caught along with zero and negative widths before
    // the division.
    if (bar == nullptr || !bar->placement().visible || !(fullBar > 0))
        return nullptr;
    // Rounding at a thousandth and dividing by 10 leaves one decimal: width 250 of 720 gives
    // 347.2, then 347, then 34.7.
    return std::round(1000.0 * bar->placement().width / fullBar) / 10.0;
}

const char* stateName(StatusBand::DataState state) {
    switch (state) {
    case StatusBand::DataState::Current:
        return "current";
    case StatusBand::DataState::Stale:
        return "stale";
    case StatusBand::DataState::Missing:
        return "missing";
    case StatusBand::DataState::Unreadable:
        return "unreadable";
    case StatusBand::DataState::Waiting:
        return "waiting";
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new state is not handled.
    return "current";
}

} // namespace

nlohmann::json machineTile(WebScene& scene) {
    using namespace child;
    auto& host = scene.host();
    const platform::Scene& shown = host.scene();
    const auto* control = host.control();
    // Without a control the full bar is 0, which makes barShare() give null for the rows.
    const double fullBar = control ? control->state().BalkenMax : 0;
    auto shares = nlohmann::json::array();
    for (int row = 1; row <= kRows; ++row) {
        const auto* caption = label(shown, kDrehBeschriftung, row);
        // The caption decides for the whole row: when it is hidden or missing, time and share stay
        // empty whatever their own objects show. The row is still added, so shares has kRows
        // entries and row n stays at index n - 1.
        const bool visible = caption && caption->placement().visible;
        shares.push_back({{"caption", shownCaption(caption)},
                          {"time", visible ? shownCaption(label(shown, kZeit, row)) : ""},
                          {"share", visible ? barShare(shown, row, fullBar) : nullptr}});
    }
    const auto reading = scene.reading();
    // Stays null when the reading has no written time. Otherwise whole milliseconds since the
    // clock's epoch, the rest cut off: 1.9996 s gives 1999.
    nlohmann::json dataTime = nullptr;
    if (reading.written)
        dataTime = std::chrono::duration_cast<std::chrono::milliseconds>(
                       reading.written->time_since_epoch())
                       .count();
    return {{"machine", scene.key().machine},
            {"designation", scene.line().designation(scene.key().machine)},
            {"shiftName", platform::shownShiftName(host)},
            {"total", shownCaption(label(shown, kDrehGesammt))},
            {"summary", shownCaption(label(shown, kDurchZahl))},
            {"summaryCaption", shownCaption(label(shown, kDurchBeschriftung))},
            {"shares", std::move(shares)},
            {"dataTime", dataTime},
            {"state", stateName(reading.state)},
            {"reason", reading.text}};
}

} // namespace rotavist::web
