/*
 * Recognises the archived shift sheets of one machine by their file names and builds the list the
 * operator chooses from, newest first. The folder overload collects the directory entries that
 * carry the machine's prefix and hands them to the overload for sheets, which parses, sorts,
 * removes duplicates and cuts the list to its limit. parseName holds the naming rule for both the
 * listing and parseArchivedShiftName, and it expects names and prefix in lower case. No state is
 * kept between calls.
 */
#include "rotavist/platform/components/archive_listing.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/platform/framework/scene_object.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <tuple>

namespace rotavist::platform {

namespace {

// The numbers serve for checking and ordering. The two-digit texts are kept beside them so that
// the selection text retains its leading zeros.
struct ArchivedShift {
    int year, month, day, shift;
    std::string dd, mm, yy, ss;
    std::string sheet;
    // A tuple of references, compared year first and shift last; it must not outlive the object it
    // was taken from.
    auto key() const { return std::tie(year, month, day, shift); }
};

// True for an empty text as well; parseName passes slices of fixed length, so that case does not
// arise there.
bool digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits only and has no guard against overflow. Its callers pass two checked digits at a
// time: "26" gives 2 * 10 + 6.
int number(std::string_view text) {
    int n = 0;
    for (char c : text)
        n = n * 10 + (c - '0');
    return n;
}

// The month must be 1 to 12, since it indexes the table. parseName tests the month first, and its
// || chain stops before this call when the month is out of range.
int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// "d<machine>_YYMMDD_SS.csv" with the prefix already lower-cased; false for any other name.
bool parseName(const std::string& lowerName, const std::string& prefix, ArchivedShift& out) {
    // YYMMDD _ SS .csv
    constexpr std::size_t kTail = 6 + 1 + 2 + 4;
    // The exact length is tested first because the fixed offsets below rely on it. For machine 3,
    // "d3_201226_02.csv" has 16 characters: 3 of prefix and 13 of tail.
    if (lowerName.size() != prefix.size() + kTail || lowerName.compare(0, prefix.size(), prefix))
        return false;
    const std::string_view rest = std::string_view(lowerName).substr(prefix.size());
    // Behind the prefix, characters 0 to 5 are the date, 6 the underscore, 7 and 8 the shift, and
    // 9 onwards the extension.
    const auto date = rest.substr(0, 6), shift = rest.substr(7, 2);
    if (!digits(date) || rest[6] != '_' || !digits(shift) || rest.substr(9) != ".csv")
        return false;
    // Two-digit years of an archive that keeps days, not decades.
    out.year = 2000 + number(date.substr(0, 2));
    out.month = number(date.substr(2, 2));
    out.day = number(date.substr(4, 2));
    out.shift = number(shift);
    // A day such as 31 April is refused here. By then the numbers in out have been written, so out
    // may be used only after a true result.
    if (out.month < 1 || out.month > 12 || out.day < 1 ||
        out.day > daysInMonth(out.year, out.month))
        return false;
    out.yy = std::string(date.substr(0, 2));
    out.mm = std::string(date.substr(2, 2));
    out.dd = std::string(date.substr(4, 2));
    out.ss = std::string(shift);
    return true;
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::optional<ArchivedShiftName> parseArchivedShiftName(std::string_view fileName,
                                                        std::string_view machineName) {
    ArchivedShift shift;
    if (!parseName(ascii::lowered(fileName), "d" + ascii::lowered(machineName) + "_", shift))
        return std::nullopt;
    // The date in the sheet's name runs year first and the selection day first: 201226 with shift
    // 02 becomes 26122002.
    return ArchivedShiftName{shift.year, shift.month, shift.day, shift.shift,
                             shift.dd + shift.mm + shift.yy + shift.ss};
}

std::string formatShiftDate(int year, int month, int day, int dateFormat) {
    char text[32];
    if (dateFormat == 1)
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
    else if (dateFormat == 2)
        std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
    else
        std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
    return text;
}

ArchiveListing listArchivedShifts(const std::vector<ArchivedSheet>& sheets,
                                  std::string_view machineName, int dateFormat) {
    ArchiveListing listing;
    const std::string prefix = "d" + ascii::lowered(machineName) + "_";
    std::vector<ArchivedShift> found;
    std::size_t ignored = 0;
    for (const auto& sheet : sheets) {
        const std::string name = ascii::lowered(sheet.fileName);
        // The underscore that ends the prefix keeps machine 1 from matching the files of machine
        // 10. Files of other machines are not counted as ignored.
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        ArchivedShift shift;
        if (sheet.isSheet && parseName(name, prefix, shift)) {
            shift.sheet = sheet.sheet;
            found.push_back(std::move(shift));
        } else {
            ++ignored;
            // Only the list of names is capped; the count above goes on, so the status gives the
            // full number.
            if (listing.notUnderstood.size() < kMaxArchivedShifts)
                listing.notUnderstood.push_back(sheet.shownName);
        }
    }
    std::sort(listing.notUnderstood.begin(), listing.notUnderstood.end());

    // Newest first, so that cutting the list drops the oldest. Sorting also puts equal shifts side
    // by side, which std::unique needs.
    std::sort(found.begin(), found.end(),
              [](const ArchivedShift& a, const ArchivedShift& b) { return a.key() > b.key(); });
    // The same shift in two letter cases is one shift.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const ArchivedShift& a, const ArchivedShift& b) {
                                return a.key() == b.key();
                            }),
                found.end());
    // Counted after duplicates are gone and before the cut, so 1200 different shifts are reported
    // as 1200 with the newest 1000 listed.
    const std::size_t total = found.size();
    if (found.size() > kMaxArchivedShifts)
        found.resize(kMaxArchivedShifts);

    for (const auto& shift : found)
        listing.entries.push_back(
            {formatShiftDate(shift.year, shift.month, shift.day, dateFormat) + " shift " + shift.ss,
             shift.dd + shift.mm + shift.yy + shift.ss,
             shift.sheet,
             true,
             {}});

    listing.status = plural(total, "archived shift", "archived shifts");
    if (total > found.size()) {
        listing.status += ", the newest " + std::to_string(found.size()) + " listed";
        listing.problem = "the newest " + std::to_string(found.size()) + " of " +
                          std::to_string(total) + " archived shifts listed";
    }
    if (ignored)
        listing.status += "; " + plural(ignored, "file", "files") + " of machine '" +
                          std::string(machineName) + "' not understood";
    return listing;
}

ArchiveListing listArchivedShifts(const std::filesystem::path& folder, std::string_view shownFolder,
                                  std::string_view machineName, int dateFormat) {
    const std::string prefix = "d" + ascii::lowered(machineName) + "_";
    std::error_code ec;
    // With an error code the constructor reports an unreadable folder through ec instead of
    // throwing.
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        ArchiveListing listing;
        listing.status =
            "Archive folder '" + std::string(shownFolder) + "' cannot be read: " + ec.message();
        listing.problem = listing.status;
        return listing;
    }
    std::vector<ArchivedSheet> sheets;
    // A failing increment sets ec and ends the loop; the sheets collected up to then are still
    // listed.
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec so that one entry whose type cannot be read does not end the loop.
        // Such an entry counts as no sheet.
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        if (ascii::lowered(name).compare(0, prefix.size(), prefix) != 0)
            continue; // another machine's: not looked at further
        sheets.push_back({name, name, it->path().string(), it->is_regular_file(typeError)});
    }
    ArchiveListing listing = listArchivedShifts(sheets, machineName, dateFormat);
    // Added to what the listing already says, since the list may have been cut to the newest as
    // well.
    if (ec) {
        const std::string stopped = "reading the folder stopped: " + ec.message();
        listing.problem += (listing.problem.empty() ? "" : "; ") + stopped;
        listing.status += "; " + stopped;
    }
    return listing;
}

} // namespace rotavist::platform
