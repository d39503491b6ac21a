// Kavrin.ini as the control's start-up reads it, through the same profile look-ups, and the
// archive folder it names.
#include "rotavist/core/base/failure.h"
#include "rotavist/core/config/profile_lookups.h"
#include "rotavist/core/control/variable_names.h"
#include "rotavist/platform/check/check_steps.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace rotavist::platform {

namespace fs = std::filesystem;

namespace {

// A value GetPrivateProfileInt reads whole: blanks, an optional sign, digits.
bool isWholeNumber(std::string text) {
    // Takes unsigned char because std::isspace is undefined for negative values, which umlauts
    // have where char is signed.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    while (!text.empty() && blank(static_cast<unsigned char>(text.back())))
        text.pop_back();
    // Only one sign is dropped: "-5" passes, "+-5" fails at the second sign.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.erase(0, 1);
    // all_of is true for an empty range, so blanks alone or a lone sign need the test for empty.
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Reads silently, since the callers here take empty text as a missing entry and word their own
// fault.
std::string lookUp(LineContext& context, const std::string& section, const std::string& entry) {
    return LoadIniString(context.component, section, entry, names::kKavrinIni, FilePath::AsGiven,
                         IfMissing::Silent);
}

// Settles the archive's age limit in the context, then checks the folder unless the limit is 0.
// The entry is read as text and as a number, because the number alone cannot show what was
// written: "30 days" fails isWholeNumber() and is reported together with the number the look-up
// made of it.
void checkArchive(LineContext& context, const std::string& file) {
    const std::string text = lookUp(context, names::kGeneralSection, names::kArchivMaxAgeEntry);
    std::int16_t days =
        LoadIniInteger(context.component, names::kGeneralSection, names::kArchivMaxAgeEntry,
                       names::kKavrinIni, FilePath::AsGiven, IfMissing::Silent);
    const std::string where = "[GENERAL] ArchivMaxAgeInDays";
    // At most one of the two warnings is given, the one about the text first. A missing entry gets
    // neither.
    if (!text.empty() && !isWholeNumber(text))
        context.faults.warning(file, where,
                               "'" + text + "' is no whole number; the control reads it as " +
                                   std::to_string(days) +
                                   (days == 0 ? ", so key 8 is no archive key" : ""));
    else if (!text.empty() && days < 0)
        context.faults.warning(file, where,
                               text + " is below 0 (or beyond 16 bits); the control uses " +
                                   std::to_string(names::kDefaultArchivMaxAge));
    // Applies to a negative number from any source, even after the warning about the text; 0 is
    // kept and ends the check below.
    if (days < 0)
        days = names::kDefaultArchivMaxAge;
    context.archivMaxAgeInDays = days;
    if (days == 0)
        return;

    std::string dir = lookUp(context, names::kGeneralSection, names::kArchivDirEntry);
    if (dir.empty())
        dir = names::kDefaultArchivDir;
    fs::path folder;
    try {
        folder = context.line.drives().map(dir);
    } catch (const Failure& failure) {
        // Without a mapped path there is no folder to test, so this is an error and ends the
        // check, while a folder that is merely absent gets a warning.
        context.faults.error(file, "[GENERAL] ArchivDir",
                             failure.description() +
                                 "; no archived shift can be opened from the archive key");
        return;
    }
    // The overload with an error code does not throw: a folder that cannot be examined counts as
    // absent, as does a plain file of that name.
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        context.faults.warning(context.relative(folder), "",
                               "the archive folder '" + dir +
                                   "' does not exist; the archive key offers no archived shifts");
}

} // namespace

void checkConfiguration(LineContext& context) {
    const std::string file = context.driveFile(names::kKavrinIni);
    std::error_code ec;
    // Stays false when the drive mapping throws, so a path that cannot be mapped is reported as a
    // missing file.
    bool present = false;
    try {
        present = fs::is_regular_file(context.line.drives().map(names::kKavrinIni), ec);
    } catch (const Failure&) {
    }
    if (!present)
        context.faults.error(file, "",
                             "missing; no machine has a Topic: the control shows \"File '" +
                                 std::string(names::kKavrinIni) +
                                 "' or Section [...] not found\" at start-up and no figures");
    for (const std::int16_t n : context.machines) {
        const std::string section = names::machineSection(context.machineText(n));
        std::string topic = lookUp(context, section, names::kTopicEntry);
        // Without the file each machine's topic is empty; testing present leaves the one fault
        // above instead of adding one per machine.
        if (present && topic.empty())
            context.faults.error(file, "[" + section + "] Topic",
                                 "missing or empty; machine " + context.machineText(n) +
                                     " shows \"File '" + names::kKavrinIni + "' or Section [" +
                                     section +
                                     "] or Entry 'Topic' not found\" at start-up and no figures");
        // Stored even when empty: Run::check() skips collecting links for a machine whose topic is
        // empty.
        context.settings[n].topic = std::move(topic);
    }
    checkArchive(context, file);
}

} // namespace rotavist::platform
