/*
 * Keeps the settings of a shift selection under their member names and builds the list of shifts
 * it offers. putByName converts and stores a value; writing true to Active also runs list(), which
 * reads the archive directory, machine name and date format as they stand then. Those are
 * therefore set before Active, since a later write to them leaves the list as it was. describe()
 * gives the settings, the entries and the status of the last listing as JSON. The choice itself
 * comes in through the "Answer" call and goes out as the event "Ergebnis".
 */
#include "rotavist/platform/components/shift_select_component.h"

#include "rotavist/core/common/failure.h"

#include <array>
#include <exception>

namespace rotavist::platform {

namespace {

using S = ShiftSelectComponent;
// Handed to the base class as the table of members. The names are spelled again in getByName and
// putByName, so a property that is added or renamed has to change in all three places.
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

// Shifts offered under fixed keys, ahead of the archived ones and even when no archive can be
// listed.
constexpr int kShiftKeys = 8;

} // namespace

ShiftSelectComponent::ShiftSelectComponent(PathMapper mapWindowsPath, ComponentEvents events)
    : ComponentObject(kMembers, std::move(events)), m_mapWindowsPath(std::move(mapWindowsPath)) {}

Value ShiftSelectComponent::getByName(std::string_view name, const std::vector<Value>& index) {
    requireArguments(name, index, 0);
    if (equalsIgnoringCase(name, "SelectionText"))
        return Value(m_selectionText);
    if (equalsIgnoringCase(name, "Active"))
        return Value::boolean(m_active);
    if (equalsIgnoringCase(name, "Initialised"))
        return Value::boolean(m_initialised);
    if (equalsIgnoringCase(name, "Appendix"))
        return Value(m_appendix);
    if (equalsIgnoringCase(name, "ArchiveDirectory"))
        return Value(m_archiveDirectory);
    if (equalsIgnoringCase(name, "DateFormat"))
        return Value(m_dateFormat);
    if (equalsIgnoringCase(name, "MachineName"))
        return Value(m_machineName);
    if (equalsIgnoringCase(name, "MachineNumber"))
        return Value(m_machineNumber);
    throwMemberMissing(name);
}

void ShiftSelectComponent::putByName(std::string_view name, const Value& value,
                                     const std::vector<Value>& index) {
    requireArguments(name, index, 0);
    if (equalsIgnoringCase(name, "SelectionText")) {
        m_selectionText = value.toText();
    } else if (equalsIgnoringCase(name, "Active")) {
        const bool active = value.toBool();
        // Writing true lists again even when Active was true already; writing false keeps the
        // entries and status of the last listing.
        m_active = active;
        // Listed afresh on every offering, so shifts archived meanwhile show up.
        if (active)
            list();
    } else if (equalsIgnoringCase(name, "Initialised")) {
        m_initialised = value.toBool();
    } else if (equalsIgnoringCase(name, "Appendix")) {
        m_appendix = value.toText();
    } else if (equalsIgnoringCase(name, "ArchiveDirectory")) {
        m_archiveDirectory = value.toText();
    } else if (equalsIgnoringCase(name, "DateFormat")) {
        m_dateFormat = value.toInt16();
    } else if (equalsIgnoringCase(name, "MachineName")) {
        m_machineName = value.toText();
    } else if (equalsIgnoringCase(name, "MachineNumber")) {
        m_machineNumber = value.toInt16();
    } else {
        throwMemberMissing(name);
    }
    // Reached only after a value was converted and stored. For Active set to true the new entries
    // are in place by now, so whoever reacts to changed() finds them in describe().
    countWrite(name);
    changed();
}

Value ShiftSelectComponent::callByName(std::string_view name, std::vector<Value>& args) {
    if (equalsIgnoringCase(name, "Answer")) {
        requireArguments(name, args, 1);
        answer(args[0].toText());
        return {};
    }
    throwMemberMissing(name);
}

// Passes the text on as the event's one argument; m_selectionText stays as it is.
void ShiftSelectComponent::answer(const std::string& text) {
    std::vector<Value> args{Value(text)};
    raise("Ergebnis", args);
}

// Collects entries and status in locals and replaces both members together at the end, so an
// exception on the way leaves the previous list whole. The fixed entries run from "Shift 1" with
// selection "1" to "Shift 8" with selection "8".
void ShiftSelectComponent::list() {
    std::vector<ShiftEntry> entries;
    for (int k = 1; k <= kShiftKeys; ++k)
        entries.push_back({"Shift " + std::to_string(k), std::to_string(k)});

    std::string status;
    if (m_archiveDirectory.empty()) {
        status = "No archive directory set";
    } else {
        std::string folder;
        // A directory that cannot be mapped becomes a status text instead of failing the write to
        // Active. Without a mapper the directory is used as given.
        try {
            folder = m_mapWindowsPath ? m_mapWindowsPath(m_archiveDirectory) : m_archiveDirectory;
        } catch (const Failure& failure) {
            status = "Archive folder '" + m_archiveDirectory + "': " + failure.description();
        } catch (const std::exception& other) {
            status = "Archive folder '" + m_archiveDirectory + "': " + other.what();
        }
        // A status set by now means that the mapping failed: the archive is skipped and only the
        // fixed shifts are offered.
        if (status.empty()) {
            ArchiveListing archived =
                listArchivedShifts(folder, m_archiveDirectory, m_machineName, m_dateFormat);
            for (auto& entry : archived.entries)
                entries.push_back(std::move(entry));
            status = std::move(archived.status);
        }
    }
    m_entries = std::move(entries);
    m_status = std::move(status);
}

nlohmann::json ShiftSelectComponent::describe() const {
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& entry : m_entries)
        entries.push_back({{"text", entry.text}, {"selection", entry.selection}});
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
