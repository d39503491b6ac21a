// The maker's shift selection ("TalvorVRXShiftSelect.VRXShiftSelect"): offered by the archive
// key, it lists the eight shifts (labelled as their keys are, with the date and times of their
// sheets) and the archived shifts of the machine, newest first, and answers with the
// operator's choice through its event Ergebnis (empty = cancelled). Its own words come from
// the line's language tables ("VRXShiftSelect.<Word>"), in English where a table lacks them.
#pragma once

#include "rotavist/core/outside/shift_select_members.h"
#include "rotavist/platform/components/archive_listing.h"
#include "rotavist/platform/components/component_object.h"
#include "rotavist/platform/components/language_service.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rotavist::platform {

// A shift's date and times as its sheet gives them (B7, B8, C8).
struct ShiftTimes {
    int year = 0, month = 0, day = 0;
    std::string start, end; // "hh:mm"
};

// Where the selection finds its sheets; each part may be left out.
struct ShiftSelectSources {
    // Where the current sheet of a machine's shift is (its file, a broker's topic); throws
    // Failure when the line has none.
    std::function<std::string(int machine, int shift)> currentSheet;
    // The date and times of the sheet there; throws Failure naming why it cannot be read.
    std::function<ShiftTimes(const std::string& sheet)> readTimes;
    // The archived shifts of a machine where no archive folder holds them (a broker does);
    // unset or giving none, the folder ArchiveDirectory names is listed. Never throws but for
    // lack of memory.
    std::function<std::optional<ArchiveListing>(std::string_view machineName, int dateFormat)>
        listArchive;
    // The caption of shift key k, empty when it has none.
    std::function<std::string(int k)> keyCaption;
    std::shared_ptr<LanguageService> languages;
};

class ShiftSelectComponent : public ComponentObject {
public:
    // Turns a Windows path such as "d:\Archiv\VRX" into one of this machine; may throw.
    using PathMapper = std::function<std::string(const std::string&)>;

    static constexpr DispId kSelectionText = members::shift_select::kSelectionText;
    static constexpr DispId kActive = members::shift_select::kActive;
    static constexpr DispId kInitialised = members::shift_select::kInitialised;
    static constexpr DispId kAppendix = members::shift_select::kAppendix;
    static constexpr DispId kArchiveDirectory = members::shift_select::kArchiveDirectory;
    static constexpr DispId kDateFormat = members::shift_select::kDateFormat;
    static constexpr DispId kMachineName = members::shift_select::kMachineName;
    static constexpr DispId kMachineNumber = members::shift_select::kMachineNumber;

    ShiftSelectComponent(PathMapper mapWindowsPath, ComponentEvents events,
                         ShiftSelectSources sheets = {});

    std::string typeName() const override { return "VRXShiftSelect"; }
    // Members by name as in the id table, and the method "Answer"(text). A value the member
    // cannot take throws its conversion failure (13, 6); an unknown name 438.
    Value getByName(std::string_view name, const std::vector<Value>& index = {}) override;
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& index = {}) override;
    Value callByName(std::string_view name, std::vector<Value>& args) override;
    nlohmann::json describe() const override;

    // The operator's choice, raised as Ergebnis exactly as given; the empty text cancels.
    void answer(const std::string& text);

    bool active() const { return m_active; }
    const std::vector<ShiftEntry>& entries() const { return m_entries; }
    const std::string& status() const { return m_status; }
    // One of its own words or sentences in the current language: "Title", "Shift", "Cancel",
    // "OK", and the status line's templates "Count", "CountUnreadable" (%1 entries, %2
    // current, %3 archived, %4 unreadable) and "Trouble" (%1 the count, %2 the problem); the
    // reasons "SheetFault" (%1 the reader's words), "NotAShiftName" (%1 the machine),
    // "NoArchive" and "ArchiveFault" (%1 what kept the listing short).
    std::string word(std::string_view key) const;

private:
    void list();
    // The archived shifts of the machine, or nothing (and why, in problem).
    std::optional<ArchiveListing> archived(std::string* problem) const;
    // The sheet's date and times; nothing (and why, in problem) when it cannot be read.
    std::optional<ShiftTimes> sheetTimes(const std::string& path, std::string* problem) const;

    PathMapper m_mapWindowsPath;
    ShiftSelectSources m_sheets;
    std::string m_selectionText;
    bool m_active = false;
    bool m_initialised = false;
    std::string m_appendix;
    std::string m_archiveDirectory;
    std::int16_t m_dateFormat = 0;
    std::string m_machineName;
    std::int16_t m_machineNumber = 0;
    std::vector<ShiftEntry> m_entries;
    std::string m_status;
};

} // namespace rotavist::platform
