#include "rotavist/platform/line/shift_select_sources.h"

#include "rotavist/platform/acquisition/broker_sheet_source.h"
#include "rotavist/platform/line/shift_sheet_times.h"

#include <vector>

namespace rotavist::platform {

ShiftSelectSources fileShiftSelectSources(LinePlatform& platform) {
    ShiftSelectSources sources;
    sources.currentSheet = [&platform](int machine, int shift) {
        return currentShiftSheet(platform, machine, shift);
    };
    sources.readTimes = readShiftTimes;
    return sources;
}

ShiftSelectSources brokerShiftSelectSources(LinePlatform& platform, const HeldShiftTimes& held,
                                            const BrokerSettings& settings) {
    ShiftSelectSources sources;
    sources.currentSheet = [&platform, settings](int machine, int shift) {
        return brokerSheetTopic(settings, currentShiftSourcePart(platform, machine, shift));
    };
    sources.readTimes = [&held](const std::string& topic) { return held.times(topic); };
    sources.listArchive = [&held](std::string_view machineName, int dateFormat) {
        std::vector<ArchivedSheet> sheets;
        for (auto& archived : held.archived())
            sheets.push_back({archived.name + ".csv", archived.name, std::move(archived.topic)});
        ArchiveListing listing = listArchivedShifts(sheets, machineName, dateFormat);
        if (const std::string problem = held.problem(); !problem.empty()) {
            listing.problem += (listing.problem.empty() ? "" : "; ") + problem;
            listing.status += "; " + problem;
        }
        return listing;
    };
    return sources;
}

} // namespace rotavist::platform
