/*
 * Reads the shifts a choice asks for into one list and notes what had to be left out. gatherShifts
 * checks the choice first, then takes the current keys, the single archived shift and the archived
 * range in that order, through one helper that turns an unreadable shift into a line of skipped.
 * Twins are dropped at the end, because only then are the current and the archived copies both in
 * the list.
 */
#include "rotavist/platform/figures/shift_export.h"

#include "rotavist/platform/figures/shift_name.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace rotavist::platform {

namespace {

// Drops the current shifts that are archived too: the running shift is never archived yet, so
// a current sheet with an archived twin is an older copy of it.
void dropArchivedTwins(std::vector<ReadShift>& shifts) {
    std::set<ShiftIdentity> archived;
    for (const auto& shift : shifts)
        if (archiveText(shift))
            if (const auto identity = shiftIdentity(shift))
                archived.insert(*identity);
    // A shift without a date or start has no identity and stays. If current shift 2 and an
    // archived one both belong to 21.12.2026 from 22:00, shift 2 goes.
    std::erase_if(shifts, [&](const ReadShift& shift) {
        const auto identity = shiftIdentity(shift);
        return shiftKey(shift) && identity && archived.count(*identity) > 0;
    });
}

std::string isoDay(const Day& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

std::string rangeText(const std::optional<Day>& from, const std::optional<Day>& to) {
    // Worded to follow both "lies" and "holds" in the message: the same day twice gives "on
    // 2026-12-21", no day at all "in it".
    if (from && to)
        return *from == *to ? "on " + isoDay(*from)
                            : "from " + isoDay(*from) + " to " + isoDay(*to);
    if (from)
        return "from " + isoDay(*from) + " on";
    if (to)
        return "up to " + isoDay(*to);
    return "in it";
}

} // namespace

GatheredShifts gatherShifts(ShiftSheets& sheets, const ShiftChoice& choice,
                            const ShiftProgress& progress) {
    if (choice.keys.empty() && choice.selection.empty() && !choice.archived)
        throw ShiftChoiceError("the choice names no shift");
    if (choice.from && choice.to && *choice.to < *choice.from)
        throw ShiftChoiceError("--to lies before --from");
    GatheredShifts gathered;
    gathered.shifts.machine = sheets.machine();
    gathered.shifts.designation = sheets.designation();
    auto& shifts = gathered.shifts.shifts;
    // An exception of another type ends the gathering.
    const auto take = [&](auto read) {
        try {
            shifts.push_back(read());
        } catch (const UnreadableShift& e) {
            gathered.skipped.push_back(e.what());
        }
    };
    for (const int key : choice.keys)
        take([&] { return sheets.current(key); });
    if (!choice.selection.empty())
        take([&] { return sheets.archived(choice.selection); });
    if (choice.archived) {
        ArchiveScan scan = sheets.archive(choice.from, choice.to);
        gathered.skipped.insert(gathered.skipped.end(), scan.problems.begin(), scan.problems.end());
        for (std::size_t i = 0; i < scan.shifts.size(); ++i) {
            // Already read above; taking it again would list it twice. It still counts as
            // progress, so the count reaches the total.
            if (scan.shifts[i].selection != choice.selection)
                take([&] { return sheets.archived(scan.shifts[i].selection); });
            if (progress)
                progress(i + 1, scan.shifts.size());
        }
        if (scan.shifts.empty())
            gathered.nothingBecause =
                "no archived shift of " + sheets.designation() + " lies " +
                rangeText(choice.from, choice.to) + "; the archive holds " +
                (scan.oldest ? rangeText(scan.oldest, scan.newest) : std::string("none"));
    }
    dropArchivedTwins(shifts);
    return gathered;
}

} // namespace rotavist::platform
