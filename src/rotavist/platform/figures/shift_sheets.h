// A machine's shifts read outside the control: the sheets of its current shifts and of its
// archived shifts, each read through the line's data-acquisition objects on the same link
// texts the control opens, and worked out with the display's rules.
#pragma once

#include "rotavist/core/control/shift_figures.h"
#include "rotavist/platform/components/archive_listing.h"
#include "rotavist/platform/line/line_platform.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rotavist::platform {

// A selection that names no shift of the line: an unknown machine, a malformed archive text.
class ShiftChoiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A shift whose sheet cannot be read or holds no production record; it is left out.
class UnreadableShift : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReadShift {
    std::string shift; // "1".."8", or the archive text DDMMYYSS
    std::string sheet; // where it is: a file, a topic
    ShiftFigures figures;
};

// A calendar day, for the archive's date bounds.
struct Day {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const Day&) const = default;
};

// "YYYY-MM-DD"; throws ShiftChoiceError naming `what` for any other text or a day the
// calendar lacks.
Day parseDay(const std::string& text, const std::string& what);

struct ArchiveScan {
    std::vector<ArchivedShiftName> shifts; // between the bounds, newest first
    // Files of the machine whose names are no archived shift's, and why the folder could not
    // be read to its end.
    std::vector<std::string> problems;
    // The first and last day the machine's archive holds, whatever the bounds; unset when it
    // holds no shift.
    std::optional<Day> oldest, newest;
};

class ShiftSheets {
public:
    // The machine's designation comes from its process variable, its topic from the line's
    // configuration file. Throws ShiftChoiceError when the machine has neither.
    ShiftSheets(LinePlatform& platform, std::int16_t machine);

    std::int16_t machine() const { return m_machine; }
    const std::string& designation() const { return m_designation; }
    const std::string& topic() const { return m_topic; }

    // Shift key 1..8 (ShiftChoiceError outside). Throws UnreadableShift naming the sheet.
    ReadShift current(int key);
    // An archived shift by its selection text DDMMYYSS (ShiftChoiceError when malformed).
    // Throws UnreadableShift naming the sheet.
    ReadShift archived(const std::string& selection);
    // The archived shifts of the machine between the days (both included), newest first, as
    // the line's sheet sources hold them.
    ArchiveScan archive(std::optional<Day> from, std::optional<Day> to) const;

private:
    ReadShift read(std::string shift, const std::string& source);

    LinePlatform& m_platform;
    std::int16_t m_machine;
    std::string m_designation;
    std::string m_topic;
};

// The machine number the control would show: its process variable. Where that cannot be read
// as a 16-bit integer the control would show machine 0, which names no machine's sheets:
// throws ShiftChoiceError naming the variable instead.
std::int16_t configuredMachine(LinePlatform& platform);

} // namespace rotavist::platform
