/*
 * Reads the shift sheets of one machine, current ones by key and archived ones by their DDMMYYSS
 * text, and lists its archive. The constructor finds the designation and the topic, from which the
 * source of a sheet is built; read then fetches the ranges of that source and turns them into
 * figures. Failures caught on the way become ShiftChoiceError when the machine cannot be found,
 * and UnreadableShift when a single sheet gives no figures, so a caller can leave out one shift
 * and go on. Listing the archive reads no cells and goes by the file names.
 */
#include "rotavist/platform/figures/shift_sheets.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/shift_record.h"
#include "rotavist/core/control/source_part.h"
#include "rotavist/core/control/variable_names.h"
#include "rotavist/platform/framework/scene_object.h"
#include "rotavist/platform/line/machine_topic.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <tuple>

namespace rotavist::platform {

namespace {

constexpr std::int32_t kOpenMode = 0;
constexpr std::int32_t kOpenInterval = 5000;

// The object is given a sink, but readRanges fetches the cells itself and needs no notice of new
// data.
class IgnoredEvents : public DataAcquisitionSink {
public:
    void OnNewData() override {}
};

// True for an empty text too, so callers check the length first. The unsigned char keeps isdigit
// from getting a negative value.
bool isDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// month must be 1 to 12, as it indexes the table; callers test it first. 2000 and 2028 have a 29
// February, 2100 has not.
int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// One range of a link through a fresh object; the object's failure, or none.
struct RangeRead {
    Value cells;
    std::optional<Failure> failure;
};

// A Failure from opening or reading is not thrown on: each read carries its own, so one bad range
// leaves the others usable. When the link cannot be opened, all the reads get that same failure.
std::vector<RangeRead> readRanges(LinePlatform& platform, const std::string& link, int count) {
    std::vector<RangeRead> reads(static_cast<std::size_t>(count));
    auto object = platform.createDataAcquisitionObject(std::make_shared<IgnoredEvents>());
    try {
        object->Open(link, kOpenMode, kOpenInterval);
    } catch (const Failure& failure) {
        for (auto& read : reads)
            read.failure = failure;
        return reads;
    }
    // A sheet from a broker is there once its first answer has come.
    if (platform.loop().expectedWork() > 0)
        platform.loop().runUntilIdle();
    for (int i = 0; i < count; ++i) {
        try {
            object->ReadRange(i, reads[static_cast<std::size_t>(i)].cells, -1, 1, 0);
        } catch (const Failure& failure) {
            reads[static_cast<std::size_t>(i)].failure = failure;
        }
    }
    object->Close();
    return reads;
}

} // namespace

Day parseDay(const std::string& text, const std::string& what) {
    const auto fail = [&] {
        return ShiftChoiceError(what + " '" + text + "' is no day: write YYYY-MM-DD");
    };
    // The length is tested first, since the positions after it rely on ten characters. Past this
    // check stoi gets digits alone and cannot fail.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        !isDigits(text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2)))
        throw fail();
    const Day day{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
                  std::stoi(text.substr(8, 2))};
    // 2026-02-30 has the right form and is turned away here, as that February has 28 days.
    if (day.month < 1 || day.month > 12 || day.day < 1 ||
        day.day > daysInMonth(day.year, day.month))
        throw fail();
    return day;
}

std::int16_t configuredMachine(LinePlatform& platform) {
    try {
        return platform.createVariableServer()->ReadVariable(names::kAktuelleMaschine).toInt16();
    } catch (const Failure& failure) {
        throw ShiftChoiceError(std::string("the machine the control shows cannot be read from '") +
                               names::kAktuelleMaschine + "': " + failure.description());
    }
}

ShiftSheets::ShiftSheets(LinePlatform& platform, std::int16_t machine)
    : m_platform(platform), m_machine(machine) {
    const char dp = platform.settings().decimalPoint;
    const std::string n = Value(machine).toText(dp);
    const std::string designationName = names::maschinenBez(n);
    // A machine counts as existing when its designation can be read and its topic is not empty;
    // both are needed later to build the sources.
    try {
        m_designation = platform.createVariableServer()->ReadVariable(designationName).toText(dp);
    } catch (const Failure& failure) {
        throw ShiftChoiceError("machine " + n +
                               " does not exist on this line: " + failure.description());
    }
    try {
        m_topic = machineTopic(platform, n);
    } catch (const Failure& failure) {
        throw ShiftChoiceError(std::string(names::kKavrinIni) + ": " + failure.description());
    }
    if (m_topic.empty())
        throw ShiftChoiceError("machine " + n +
                               " does not exist on this line: " + names::kKavrinIni +
                               " has no Topic in section [" + names::machineSection(n) + "]");
}

ReadShift ShiftSheets::current(int key) {
    if (key < 1 || key > child::kShiftKeys)
        throw ShiftChoiceError("shift " + std::to_string(key) + " is no shift key: write 1 to " +
                               std::to_string(child::kShiftKeys));
    // The key's text is also kept as the shift text, by which shiftKey later knows a current
    // shift.
    return read(std::to_string(key), record::currentSourcePart(m_topic, std::to_string(key)));
}

ReadShift ShiftSheets::archived(const std::string& selection) {
    if (selection.size() != 8 || !isDigits(selection))
        throw ShiftChoiceError("archived shift '" + selection + "' is no DDMMYYSS");
    // 21122602 is day 21, month 12, year 2000 + 26 and shift 02; of the shift only the digits are
    // checked.
    const int day = std::stoi(selection.substr(0, 2));
    const int month = std::stoi(selection.substr(2, 2));
    const int year = 2000 + std::stoi(selection.substr(4, 2));
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        throw ShiftChoiceError("archived shift '" + selection + "' names no day");
    return read(selection, record::archivedSourcePart(m_topic, m_designation, selection));
}

ReadShift ShiftSheets::read(std::string shift, const std::string& source) {
    ReadShift result;
    result.shift = std::move(shift);
    try {
        result.sheet = m_platform.sheetSources().where(source);
    } catch (const Failure& failure) {
        throw UnreadableShift("shift " + result.shift + ": " + failure.description());
    }
    const auto times = readRanges(m_platform, source + record::kShiftRanges, 2);
    const auto production = readRanges(m_platform, source + record::kProductionRanges, 1);
    const std::string shiftName = "shift " + result.shift + ": ";
    // The production range alone decides whether the shift is readable. A failure in the two time
    // ranges is not looked at; their cells go to shiftFigures as they are.
    if (production[0].failure)
        throw UnreadableShift(shiftName + production[0].failure->description());
    result.figures = shiftFigures(production[0].cells, times[0].cells, times[1].cells,
                                  m_platform.settings().decimalPoint);
    if (result.figures.recordFaulty)
        throw UnreadableShift(shiftName + "sheet '" + result.sheet +
                              "' holds no production record: cell D" +
                              std::to_string(record::kFirstSheetRow) + " is empty");
    return result;
}

ArchiveScan ShiftSheets::archive(std::optional<Day> from, std::optional<Day> to) const {
    ArchiveContents contents = m_platform.sheetSources().archive();
    ArchiveScan scan;
    scan.problems = std::move(contents.problems);
    // The underscore ends the designation, so a machine M1 with the prefix dm1_ does not take
    // dm12_261221_02.csv. Both sides are lowered, so letter case does not matter.
    const std::string prefix = "d" + ascii::lowered(m_designation) + "_";
    for (const ArchivedSheet& sheet : contents.sheets) {
        if (ascii::lowered(sheet.fileName).rfind(prefix, 0) != 0)
            continue; // another machine's, or no archived sheet at all
        auto shift = parseArchivedShiftName(sheet.fileName, m_designation);
        if (!shift || !sheet.isSheet) {
            scan.problems.push_back("'" + sheet.shownName + "' is no archived shift (d" +
                                    m_designation + "_YYMMDD_SS.csv); left out");
            continue;
        }
        const Day day{shift->year, shift->month, shift->day};
        // Taken before the range test, so the span covers the machine's whole archive;
        // gatherShifts names it when no shift lies between the days.
        if (!scan.oldest || day < *scan.oldest)
            scan.oldest = day;
        if (!scan.newest || day > *scan.newest)
            scan.newest = day;
        if ((from && day < *from) || (to && day > *to))
            continue;
        scan.shifts.push_back(std::move(*shift));
    }
    const auto key = [](const ArchivedShiftName& s) {
        return std::tie(s.year, s.month, s.day, s.shift);
    };
    // Descending by date and then by shift, so shift 03 of a day comes before its shift 02. This
    // also puts equal keys side by side, which unique needs.
    std::sort(scan.shifts.begin(), scan.shifts.end(),
              [&](const auto& a, const auto& b) { return key(a) > key(b); });
    // The same shift in two letter cases is one shift.
    scan.shifts.erase(std::unique(scan.shifts.begin(), scan.shifts.end(),
                                  [&](const auto& a, const auto& b) { return key(a) == key(b); }),
                      scan.shifts.end());
    return scan;
}

} // namespace rotavist::platform
