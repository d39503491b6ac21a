/*
 * Keeps the list of shifts an operator can pick from, and the settings it is built from. Settings
 * arrive through putByName, and writing a true Active runs list(), which reads the machine, date
 * format and archive directory as they stand then; they have to be written before Active, as later
 * writes do not rebuild the list. list() combines the current sheets with what archived() finds,
 * reading times through sheetTimes(). The choice comes back through answer(), called directly or
 * by name as "Answer", and leaves as an event.
 */
#include "rotavist/platform/components/shift_select_component.h"

#include "rotavist/platform/components/shift_naming.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/platform/components/text_template.h"

#include <array>
#include <exception>
#include <iterator>
#include <optional>
#include <utility>

namespace rotavist::platform {

namespace {

using S = ShiftSelectComponent;
// ComponentObject receives this table, while getByName, putByName and describe() each spell the
// names out again. A new member needs a row here, a larger array size and an addition in those
// methods.
constexpr std::array<DispatchMember, 8> kMembers{{
    {S::kSelectionText, "SelectionText"},
    {S::kActive, "Active"},
    {S::kInitialised, "Initialised"},
    {S::kAppendix, "Appendix"},
    {S::kArchiveDirectory, "ArchiveDirectory"},
    {S::kDateFormat, "DateFormat"},
    {S::kMachineName, "MachineName"},
    {S::kMachineNumber, "MachineNumber"},
}};

// One current shift per shift key of the control.
constexpr int kShiftKeys = child::kShiftKeys;

} // namespace

ShiftSelectComponent::ShiftSelectComponent(PathMapper mapWindowsPath, ComponentEvents events,
                                           ShiftSelectSources sheets)
    : ComponentObject(kMembers, std::move(events)), m_mapWindowsPath(std::move(mapWindowsPath)),
      m_sheets(std::move(sheets)) {}

// Asks the language service first, then kEnglish, and returns the key itself when neither has it,
// so an unknown key still yields a text. Without a language service the English words are used
// directly.
std::string ShiftSelectComponent::word(std::string_view key) const {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kEnglish{{
        {"Title", "Shift selection"},
        {"Shift", "shift"},
        {"Cancel", "Cancel"},
        {"OK", "OK"},
        {"Count", "%1 entries: %2 current, %3 archived"},
        {"CountUnreadable", "%1 entries: %2 current, %3 archived, %4 cannot be read"},
        {"Trouble", "%1; %2"},
        {"SheetFault", "%1"},
        {"NotAShiftName", "the name is not d%1_YYMMDD_SS.csv"},
        {"NoArchive", "No archive directory set"},
        {"ArchiveFault", "%1"},
    }};
    if (m_sheets.languages) {
        try {
            return m_sheets.languages->text("VRXShiftSelect." + std::string(key));
        } catch (const Failure&) {
            // not in this table: the English word
        }
    }
    for (const auto& [name, english] : kEnglish)
        if (name == key)
            return std::string(english);
    return std::string(key);
}

// Returns nothing in two distinct cases: with no reader or an empty path, problem is left
// untouched; after a Failure from the reader, it receives the reason. list() relies on that
// difference. problem may be null when the caller has no use for the reason.
std::optional<ShiftTimes> ShiftSelectComponent::sheetTimes(const std::string& path,
                                                           std::string* problem) const {
    if (!m_sheets.readTimes || path.empty())
        return std::nullopt;
    try {
        return m_sheets.readTimes(path);
    } catch (const Failure& failure) {
        // The reader's own words where the language keeps them ("%1"), its own sentence where
        // it has one.
        if (problem != nullptr)
            *problem = filledTemplate(word("SheetFault"), {failure.description()});
    }
    return std::nullopt;
}

namespace {

constexpr const char* kDot = " \u00B7 ";

} // namespace

Value ShiftSelectComponent::getByName(std::string_view name, const std::vector<Value>& index) {
    requireArguments(name, index, 0);
    if (ascii::equalIgnoringCase(name, "SelectionText"))
        return Value(m_selectionText);
    if (ascii::equalIgnoringCase(name, "Active"))
        return Value::boolean(m_active);
    if (ascii::equalIgnoringCase(name, "Initialised"))
        return Value::boolean(m_initialised);
    if (ascii::equalIgnoringCase(name, "Appendix"))
        return Value(m_appendix);
    if (ascii::equalIgnoringCase(name, "ArchiveDirectory"))
        return Value(m_archiveDirectory);
    if (ascii::equalIgnoringCase(name, "DateFormat"))
        return Value(m_dateFormat);
    if (ascii::equalIgnoringCase(name, "MachineName"))
        return Value(m_machineName);
    if (ascii::equalIgnoringCase(name, "MachineNumber"))
        return Value(m_machineNumber);
    throwMemberMissing(name);
}

void ShiftSelectComponent::putByName(std::string_view name, const Value& value,
                                     const std::vector<Value>& index) {
    requireArguments(name, index, 0);
    if (ascii::equalIgnoringCase(name, "SelectionText")) {
        m_selectionText = value.toText();
    } else if (ascii::equalIgnoringCase(name, "Active")) {
        // Converted before m_active is assigned, so a value that cannot become a boolean leaves
        // the old state in place.
        const bool active = value.toBool();
        m_active = active;
        // Listed afresh on every offering, so shifts archived meanwhile show up.
        if (active)
            list();
    } else if (ascii::equalIgnoringCase(name, "Initialised")) {
        m_initialised = value.toBool();
    } else if (ascii::equalIgnoringCase(name, "Appendix")) {
        m_appendix = value.toText();
    } else if (ascii::equalIgnoringCase(name, "ArchiveDirectory")) {
        m_archiveDirectory = value.toText();
    } else if (ascii::equalIgnoringCase(name, "DateFormat")) {
        m_dateFormat = value.toInt16();
    } else if (ascii::equalIgnoringCase(name, "MachineName")) {
        m_machineName = value.toText();
    } else if (ascii::equalIgnoringCase(name, "MachineNumber")) {
        m_machineNumber = value.toInt16();
    } else {
        throwMemberMissing(name);
    }
    // Reached only when the conversion, and for Active the listing, did not throw; a failed write
    // is neither counted nor announced.
    countWrite(name);
    changed();
}

Value ShiftSelectComponent::callByName(std::string_view name, std::vector<Value>& args) {
    if (ascii::equalIgnoringCase(name, "Answer")) {
        requireArguments(name, args, 1);
        answer(args[0].toText());
        return {};
    }
    throwMemberMissing(name);
}

// The text goes out as the event's one argument. m_selectionText and m_active are not touched
// here; they change only when written through putByName.
void ShiftSelectComponent::answer(const std::string& text) {
    std::vector<Value> args{Value(text)};
    raise("Ergebnis", args);
}

// Labels the current shifts, walks the archive while dropping current shifts it also holds, then
// joins both and words the status. Everything is gathered in locals and stored at the end, so an
// exception on the way leaves the previous entries and status in place.
void ShiftSelectComponent::list() {
    // The current shifts with their sheets' times, to leave out those the archive holds too.
    std::vector<std::pair<ShiftEntry, std::optional<ShiftTimes>>> current;
    for (int k = 1; k <= kShiftKeys; ++k) {
        // Labelled as the keys are: "0" the running shift, "-1" the one before, ...
        std::string label = m_sheets.keyCaption ? m_sheets.keyCaption(k) : std::string();
        if (label.empty())
            label = defaultKeyCaption(k);
        std::string sheet;
        if (m_sheets.currentSheet) {
            try {
                sheet = m_sheets.currentSheet(m_machineNumber, k);
            } catch (const Failure&) {
                // a shift without a sheet is still chosen as the key chooses it
            }
        }
        // The bare label stands when no sheet was found or its times cannot be read. The nullptr
        // below means that the reason is not kept, and the entry remains readable.
        std::string text = label;
        const auto times = sheetTimes(sheet, nullptr);
        if (times)
            text = shiftName(label,
                             formatShiftDate(times->year, times->month, times->day, m_dateFormat),
                             times->start, times->end);
        // A current shift's selection is its key number, such as "1", where an archived one
        // carries eight digits.
        current.push_back({{text, std::to_string(k), sheet, true, {}}, times});
    }

    std::vector<ShiftEntry> archivedEntries;
    std::string problem;
    std::size_t archivedCount = 0, unreadable = 0;
    if (auto listing = archived(&problem)) {
        const std::string shiftWord = word("Shift"); // once, not per entry
        for (auto& entry : listing->entries) {
            // DDMMYYSS: the date and shift number the sheet was archived under; the
            // sheet's own date where it has one, as the display will show it.
            const std::string& s = entry.selection;
            std::string reason;
            const auto times = sheetTimes(entry.sheet, &reason);
            // For "22122602" the pieces are year 2000 + 26, month 12 and day 22. The last two
            // digits are the shift number; std::stoi drops the leading zero, so without times the
            // English text ends in "shift 2".
            std::string date =
                formatShiftDate(2000 + std::stoi(s.substr(4, 2)), std::stoi(s.substr(2, 2)),
                                std::stoi(s.substr(0, 2)), m_dateFormat);
            if (times)
                date = formatShiftDate(times->year, times->month, times->day, m_dateFormat);
            // Without its times the shift number tells the day's shifts apart.
            entry.text =
                times ? shiftName("", date, times->start, times->end)
                      : date + kDot + shiftWord + " " + std::to_string(std::stoi(s.substr(6, 2)));
            // An empty reason also covers sheets that were not tried because there is no reader;
            // they count as archived too.
            if (reason.empty()) {
                ++archivedCount;
                // The archived copy is final: a current sheet of the same shift is left out.
                std::erase_if(current, [&](const auto& shift) {
                    // The match is on date and start time, not on the end, so two sheets with
                    // different end times can still be the same shift. A current shift without
                    // times never matches and stays listed.
                    const auto& t = shift.second;
                    return t && t->year == times->year && t->month == times->month &&
                           t->day == times->day && t->start == times->start;
                });
            } else {
                entry.readable = false;
                entry.reason = reason;
                ++unreadable;
            }
            archivedEntries.push_back(std::move(entry));
        }
        // File names that do not fit the pattern are listed too, under the name itself, without a
        // selection and counted as unreadable.
        for (const auto& name : listing->notUnderstood) {
            ShiftEntry entry;
            entry.text = name;
            entry.readable = false;
            entry.reason = filledTemplate(word("NotAShiftName"), {m_machineName});
            archivedEntries.push_back(std::move(entry));
            ++unreadable;
        }
        if (!listing->problem.empty())
            problem = filledTemplate(word("ArchiveFault"), {listing->problem});
    }
    std::vector<ShiftEntry> entries;
    for (auto& shift : current)
        entries.push_back(std::move(shift.first));
    std::move(archivedEntries.begin(), archivedEntries.end(), std::back_inserter(entries));
    // Moving the entries out leaves the size of current as it was, so it still counts the current
    // shifts here. With 7 current, 10 archived and 2 unreadable, entries holds 19. The English
    // "Count" has no %4, so the fourth value goes unused there.
    std::string status =
        filledTemplate(word(unreadable != 0 ? "CountUnreadable" : "Count"),
                       {std::to_string(entries.size()), std::to_string(current.size()),
                        std::to_string(archivedCount), std::to_string(unreadable)});
    if (!problem.empty())
        status = filledTemplate(word("Trouble"), {status, problem});
    m_entries = std::move(entries);
    m_status = std::move(status);
}

// Asks listArchive first; when that is unset or gives nothing, it falls back to the folder in
// m_archiveDirectory. Returning nothing goes with a filled problem, while trouble met during a
// listing travels in the listing's own problem field. Unlike in sheetTimes(), problem must not be
// null.
std::optional<ArchiveListing> ShiftSelectComponent::archived(std::string* problem) const {
    if (m_sheets.listArchive)
        if (auto listing = m_sheets.listArchive(m_machineName, m_dateFormat))
            return listing;
    if (m_archiveDirectory.empty()) {
        *problem = word("NoArchive");
        return std::nullopt;
    }
    std::string folder;
    // Both handlers turn a mapping error into a status text naming the directory as configured.
    // Without them the exception would leave through list() and make the write of Active fail.
    try {
        folder = m_mapWindowsPath ? m_mapWindowsPath(m_archiveDirectory) : m_archiveDirectory;
    } catch (const Failure& failure) {
        *problem = filledTemplate(word("ArchiveFault"), {"Archive folder '" + m_archiveDirectory +
                                                         "': " + failure.description()});
        return std::nullopt;
    } catch (const std::exception& other) {
        *problem = filledTemplate(word("ArchiveFault"),
                                  {"Archive folder '" + m_archiveDirectory + "': " + other.what()});
        return std::nullopt;
    }
    return listArchivedShifts(folder, m_archiveDirectory, m_machineName, m_dateFormat);
}

nlohmann::json ShiftSelectComponent::describe() const {
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& entry : m_entries) {
        nlohmann::json shown{
            {"text", entry.text}, {"selection", entry.selection}, {"readable", entry.readable}};
        if (!entry.readable)
            shown["reason"] = entry.reason;
        entries.push_back(std::move(shown));
    }
    return {{"type", typeName()},
            {"active", m_active},
            {"initialised", m_initialised},
            {"selectionText", m_selectionText},
            {"appendix", m_appendix},
            {"archiveDirectory", m_archiveDirectory},
            {"dateFormat", m_dateFormat},
            {"machineName", m_machineName},
            {"machineNumber", m_machineNumber},
            {"entries", std::move(entries)},
            {"status", m_status}};
}

} // namespace rotavist::platform
