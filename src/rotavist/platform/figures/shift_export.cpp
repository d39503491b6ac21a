#include "rotavist/platform/figures/shift_export.h"

namespace rotavist::platform {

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
        break;
    }
    }
    return gathered;
}

} // namespace rotavist::platform
