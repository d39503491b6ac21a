/*
 * Composes the name of the shift the control is showing, from its state and the times in the
 * shift's sheet. The state decides between an archived and a current source part, the line's sheet
 * sources turn that into a sheet and its times, and shiftName joins them with the key's caption.
 * Without a control, or when a step throws Failure, the name is empty.
 */
#include "rotavist/platform/line/shown_shift_name.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/core/control/source_part.h"
#include "rotavist/platform/components/archive_listing.h"
#include "rotavist/platform/components/key_component.h"
#include "rotavist/platform/components/shift_naming.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/platform/line/machine_topic.h"
#include "rotavist/platform/line/sheet_sources.h"
#include "rotavist/platform/line/shift_sheet_times.h"

namespace rotavist::platform {

namespace {

constexpr int kDayFirst = 1; // DD.MM.YYYY, as exports and reports write a day

std::string keyCaption(LineHost& host, int key) {
    // A scene object of another type gives null here, and the default caption is used, as it is
    // for a key with an empty caption.
    auto* found = dynamic_cast<ComponentHost*>(host.scene().find(child::kSchichtTaste.text, key));
    auto* shiftKey = found ? dynamic_cast<KeyComponent*>(found->component().get()) : nullptr;
    const std::string caption = shiftKey ? shiftKey->caption() : std::string();
    return caption.empty() ? defaultKeyCaption(key) : caption;
}

} // namespace

std::string shownShiftName(LineHost& host) {
    const RotavistControl* control = host.control();
    if (control == nullptr)
        return {};
    const ControlState& s = control->state();
    LinePlatform& platform = host.platform();
    // Both are needed: the archive key pressed and a date of eight characters. Otherwise the name
    // is sought as that of a current shift.
    const bool archived =
        s.AngewaehlteSchicht == child::kArchiveKey && s.DateForArchive.size() == 8;
    try {
        std::string sourcePart, caption;
        if (archived) {
            // The caption stays empty for an archived shift, which is named by its date and times.
            const std::string machine = Value(s.AktuelleMaschine).toText();
            sourcePart = record::archivedSourcePart(machineTopic(platform, machine), s.MaschinenBez,
                                                    s.DateForArchive);
        } else {
            sourcePart = currentShiftSourcePart(platform, s.AktuelleMaschine, s.AngewaehlteSchicht);
            caption = keyCaption(host, s.AngewaehlteSchicht);
        }
        SheetSources& sources = platform.sheetSources();
        const ShiftTimes times = sources.shiftTimes(sources.where(sourcePart));
        return shiftName(caption, formatShiftDate(times.year, times.month, times.day, kDayFirst),
                         times.start, times.end);
    } catch (const Failure&) {
        // A missing topic, or a sheet without a date or times, ends here, so the caller needs no
        // handler for these.
        return {};
    }
}

} // namespace rotavist::platform
