// The maker's shift selection ("TalvorVRXShiftSelect.VRXShiftSelect"): offered by the archive
// key, it lists the eight shifts and the archived shifts of the machine and answers with the
// operator's choice through its event Ergebnis (empty = cancelled).
#pragma once

#include "rotavist/platform/components/archive_listing.h"
#include "rotavist/platform/components/component_object.h"

#include <cstdint>
#include <functional>
#include <string>

namespace rotavist::platform {

class ShiftSelectComponent : public ComponentObject {
public:
    // Turns a Windows path such as "d:\Archiv\VRX" into one of this machine; may throw.
    using PathMapper = std::function<std::string(const std::string&)>;

    static constexpr DispId kSelectionText = 0x68030000;
    static constexpr DispId kActive = 0x68030001;
    static constexpr DispId kInitialised = 0x68030002;
    static constexpr DispId kAppendix = 0x68030003;
    static constexpr DispId kArchiveDirectory = 0x68030004;
    static constexpr DispId kDateFormat = 0x68030005;
    static constexpr DispId kMachineName = 0x68030006;
    static constexpr DispId kMachineNumber = 0x68030007;

    ShiftSelectComponent(PathMapper mapWindowsPath, ComponentEvents events);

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

private:
    void list();

    PathMapper m_mapWindowsPath;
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
