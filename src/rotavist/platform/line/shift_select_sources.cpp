/*
 * Connects the shift selection to the platform's sheet sources through three callbacks. What
 * currentSheet returns is the name readTimes expects, as both go to the same kind of source.
 */
#include "rotavist/platform/line/shift_select_sources.h"

#include "rotavist/platform/line/shift_sheet_times.h"

namespace rotavist::platform {

ShiftSelectSources shiftSelectSources(LinePlatform& platform) {
    ShiftSelectSources sources;
    // A machine without a topic makes this throw Failure before any source is asked.
    sources.currentSheet = [&platform](int machine, int shift) {
        return platform.sheetSources().where(currentShiftSourcePart(platform, machine, shift));
    };
    sources.readTimes = [&platform](const std::string& sheet) {
        return platform.sheetSources().shiftTimes(sheet);
    };
    sources.listArchive = [&platform](std::string_view machineName, int dateFormat) {
        return platform.sheetSources().listArchive(machineName, dateFormat);
    };
    return sources;
}

} // namespace rotavist::platform
