// The archived shifts of one machine as the shift selection offers them: the sheets
// d<machine>_<YYMMDD>_<SS>.csv of the archive folder (or the broker's of those names), newest
// first, each with the selection text DDMMYYSS that the control turns back into the sheet's
// name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rotavist::platform {

struct ShiftEntry {
    std::string text;      // what the operator reads, e.g. "26.12.2020 shift 02"
    std::string selection; // what the answer carries, e.g. "26122002", or "3" for shift 3
    std::string sheet;     // where its sheet is (a file, a broker's topic), if it has one
    bool readable = true;  // false: shown, but it cannot be chosen
    std::string reason;    // why it cannot be read
};

struct ArchiveListing {
    std::vector<ShiftEntry> entries;
    std::string status; // how the listing went, for the operator and the scriptable view
    // The machine's files that are no archived shift by their name, in name order.
    std::vector<std::string> notUnderstood;
    // What kept the listing short (the folder unreadable, the newest only listed), or empty.
    std::string problem;
};

// At most this many archived shifts are offered, the newest.
inline constexpr std::size_t kMaxArchivedShifts = 1000;

// Never throws: a missing or unreadable folder gives the entries found so far and a status
// that names `shownFolder`. File names match without regard to case; other files are skipped.
ArchiveListing listArchivedShifts(const std::filesystem::path& folder, std::string_view shownFolder,
                                  std::string_view machineName, int dateFormat);

// A sheet an archive holds: its file name (the broker's names get ".csv"), the name shown when
// it is no archived shift's, where it is, and whether it is a sheet at all (not a folder).
struct ArchivedSheet {
    std::string fileName;
    std::string shownName;
    std::string sheet;
    bool isSheet = true;
};

// The listing of the machine's sheets among those, as the folder's is made. Never throws but
// for lack of memory.
ArchiveListing listArchivedShifts(const std::vector<ArchivedSheet>& sheets,
                                  std::string_view machineName, int dateFormat);

// What the name of an archived shift's sheet says: its date and shift, and the selection text
// DDMMYYSS that names it.
struct ArchivedShiftName {
    int year = 0;
    int month = 0;
    int day = 0;
    int shift = 0;
    std::string selection;
};

// The shift a file name "d<machine>_<YYMMDD>_<SS>.csv" names (without regard to case), or
// none for any other name. Never throws but for lack of memory.
std::optional<ArchivedShiftName> parseArchivedShiftName(std::string_view fileName,
                                                        std::string_view machineName);

// The date in the shift selection's format: 1 DD.MM.YYYY, 2 YYYY/MM/DD, else MM-DD-YYYY.
std::string formatShiftDate(int year, int month, int day, int dateFormat);

} // namespace rotavist::platform
