#include "rotavist/platform/figures/shift_export.h"

#include <cstdio>

namespace rotavist::platform {

namespace {

std::string isoDay(const Day& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

std::string rangeText(const std::optional<Day>& from, const std::optional<Day>& to) {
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
    GatheredShifts gathered;
    gathered.shifts.machine = sheets.machine();
    gathered.shifts.designation = sheets.designation();
    const auto take = [&](auto read) {
        try {
            gathered.shifts.shifts.push_back(read());
        } catch (const UnreadableShift& e) {
            gathered.skipped.push_back(e.what());
        }
    };
    switch (choice.kind) {
    case ShiftChoice::Kind::Current:
        take([&] { return sheets.current(choice.key); });
        break;
    case ShiftChoice::Kind::Archive:
        take([&] { return sheets.archived(choice.selection); });
        break;
    case ShiftChoice::Kind::Archived: {
        if (choice.from && choice.to && *choice.to < *choice.from)
            throw ShiftChoiceError("--to lies before --from");
        ArchiveScan scan = sheets.archive(choice.from, choice.to);
        gathered.skipped = std::move(scan.problems);
        for (std::size_t i = 0; i < scan.shifts.size(); ++i) {
            take([&] { return sheets.archived(scan.shifts[i].selection); });
            if (progress)
                progress(i + 1, scan.shifts.size());
        }
        if (scan.shifts.empty())
            gathered.nothingBecause =
                "no archived shift of " + sheets.designation() + " lies " +
                rangeText(choice.from, choice.to) + "; the archive holds " +
                (scan.oldest ? rangeText(scan.oldest, scan.newest) : std::string("none"));
        break;
    }
    }
    return gathered;
}

} // namespace rotavist::platform
