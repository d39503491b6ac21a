// The layout file as the control's sequential reader takes it: which footer keys each machine
// uses and their pictures, plus what the reader silently passes over (headers it does not
// take for one, blanks before "=", values that are neither TRUE nor FALSE, line ends).
#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/config/ini_reader.h"
#include "rotavist/core/control/footer_keys.h"
#include "rotavist/platform/check/check_steps.h"
#include "rotavist/platform/framework/scene_object.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

namespace rotavist::platform {

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// The footer key an entry "F<k>" names, or 0 for any other key.
int footerKeyOf(const std::string& key) {
    // At most four characters, so at most three digits reach stoi and it cannot overflow. 'F12'
    // and 'f12' give 12; 'F', 'F1a' and 'F1234' give 0. The length test comes first, so key[0]
    // exists.
    if (key.size() < 2 || (key[0] != 'F' && key[0] != 'f') ||
        key.find_first_not_of("0123456789", 1) != std::string::npos || key.size() > 4)
        return 0;
    return std::stoi(key.substr(1));
}

// False both for a number absent from kKeys and for a key that is there but is not taken from the
// file.
bool keyReadFromLayoutFile(int number) {
    return std::any_of(footer::kKeys.begin(), footer::kKeys.end(), [&](const footer::KeyRole& key) {
        return key.number == number && footer::readFromLayoutFile(key);
    });
}

// Joined for the warning text: keys 2 and 5 would give 'F2, F5'.
std::string keysReadFromLayoutFile() {
    std::string keys;
    for (const footer::KeyRole& key : footer::kKeys)
        if (footer::readFromLayoutFile(key))
            keys += (keys.empty() ? "F" : ", F") + std::to_string(key.number);
    return keys;
}

// Lines ending in LF alone, counted from the file's bytes.
std::size_t loneLineFeeds(const fs::path& file) {
    // Binary mode keeps the CR bytes; a text stream on Windows would turn CR LF into LF and each
    // line end would count.
    std::ifstream in(file, std::ios::binary);
    std::size_t count = 0;
    // The start value is no CR, so an LF as the first byte counts. In 'a CR LF b LF' only the LF
    // after b counts, giving 1.
    char previous = 0;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        if (*it == '\n' && previous != '\r')
            ++count;
        previous = *it;
    }
    return count;
}

// What the reader passes over without a word: header lines it does not take for headers,
// repeated sections, entries with a blank before "=".
void checkLines(LineContext& context, const std::string& file,
                const std::vector<std::string>& lines) {
    // Lower-cased header to the number of the line where it first stood; section names are
    // compared without regard to case.
    std::map<std::string, std::size_t> headers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = "line " + std::to_string(i + 1);
        if (line.starts_with('[')) {
            const auto close = line.find(']');
            // '[Footer]' passes. '[Footer] ', '[Foo ter]' and '[Footer' do not, and such a line is
            // not entered in headers, so a proper '[Footer]' after it is no repeat.
            const bool clean = close != std::string::npos && close + 1 == line.size() &&
                               line.find_first_of(" \t") == std::string::npos;
            if (!clean) {
                context.faults.warning(file, where,
                                       quoted(line) +
                                           " is no section header the control reads (nothing "
                                           "may follow ']', no blanks); it only ends the "
                                           "section before it");
                continue;
            }
            const auto [first, added] = headers.emplace(ascii::lowered(line), i + 1);
            if (!added)
                context.faults.warning(file, where,
                                       quoted(line) + " repeats the section of line " +
                                           std::to_string(first->second) +
                                           "; the control reads only the first");
            continue;
        }
        // Only a ';' in the first column makes a comment here; one after a blank goes on to the
        // test for '='.
        if (line.starts_with(';') || line.find_first_not_of(" \t") == std::string::npos)
            continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            context.faults.warning(
                file, where, quoted(line) + " has no '='; the control reads no entry from it");
            continue;
        }
        // The key is taken with any blank before '=', so 'F3 =TRUE' gives 0 here and gets the
        // blank warning below instead. The section plays no part in this test.
        if (const int key = footerKeyOf(line.substr(0, equals));
            key != 0 && !keyReadFromLayoutFile(key))
            context.faults.warning(file, where,
                                   quoted(line) + ": the control reads no footer key F" +
                                       std::to_string(key) + " from the layout file (only " +
                                       keysReadFromLayoutFile() + "); the entry does nothing");
        // The test for equals > 0 keeps the index in range for a line that begins with '='.
        if (equals > 0 && (line[equals - 1] == ' ' || line[equals - 1] == '\t'))
            context.faults.warning(file, where,
                                   quoted(line) +
                                       ": a blank before '=' makes it no entry the control "
                                       "finds");
    }
}

// reported: the [Footer] entries already said to be missing, once for all machines.
void checkMachine(LineContext& context, const std::string& file,
                  const std::vector<std::string>& lines, std::int16_t machine,
                  std::set<int>& reported) {
    ModuleContext& component = context.component;
    const std::string n = context.machineText(machine);
    const std::string section = "Machine" + n;
    // The whole line must match apart from case, so a header with text after ']' does not count as
    // the section.
    bool hasSection = false;
    for (const auto& line : lines)
        hasSection = hasSection || ascii::equalIgnoringCase(line, "[" + section + "]");
    if (!hasSection) {
        context.faults.warning(file, "[" + section + "]",
                               "missing; for machine " + n +
                                   " no footer key but the exit key is in use");
        return;
    }
    for (const footer::KeyRole& role : footer::kKeys) {
        if (!footer::readFromLayoutFile(role))
            continue;
        const int i = role.number;
        const std::string key = "F" + std::to_string(i);
        // Read as text first because the boolean read below yields only true or false: 'yes' is
        // named here, while an absent or empty entry passes without a word.
        const std::string value = InputIniString(component, section, key, IfMissing::Silent);
        if (!value.empty() && !ascii::equalIgnoringCase(value, "TRUE") &&
            !ascii::equalIgnoringCase(value, "FALSE"))
            context.faults.warning(file, "[" + section + "] " + key,
                                   quoted(value) + " is neither TRUE nor FALSE; footer key " +
                                       std::to_string(i) + " stays out of use for machine " + n);
        if (!InputIniBoolean(component, section, key, IfMissing::Silent))
            continue;
        // A missing [Footer] entry shows as a message box, which the check platform records, so
        // growth of that list tells a missing entry from an empty one.
        const std::size_t before = context.platform.messages().size();
        const std::string picture =
            InputIniString(component, "Footer", key, IfMissing::ShowMessage);
        const bool missing = context.platform.messages().size() > before;
        const bool blank = picture.find_first_not_of(' ') == std::string::npos;
        // insert comes last, so a key enters the set only when its picture is missing or blank. If
        // machines 1 and 2 both use such a key, machine 2 adds no second finding for the shared
        // [Footer] entry.
        if (!(missing || blank) || !reported.insert(i).second)
            continue;
        if (missing)
            context.faults.error(file, "[Footer] " + key,
                                 "missing while [" + section + "] " + key +
                                     " is TRUE; each showing says \"Section [Footer] or Entry '" +
                                     key + "' ... not found\" and footer key " + std::to_string(i) +
                                     " shows nothing");
        else
            context.faults.warning(file, "[Footer] " + key,
                                   "empty while [" + section + "] " + key +
                                       " is TRUE; footer key " + std::to_string(i) +
                                       " is left as it was, without a picture");
    }
}

} // namespace

void checkLayoutFile(LineContext& context) {
    if (context.layoutFile.empty()) {
        context.result.notes.push_back(
            "the layout file was not checked: the control found no name for it");
        return;
    }
    const fs::path path(context.layoutFile);
    const std::string file = context.relative(path);
    // The error code overload turns a failing file query into the warning below rather than an
    // exception.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        context.faults.warning(file, "",
                               "missing or no file; no footer key but the exit key is in use, "
                               "for every machine");
        return;
    }
    ModuleContext& component = context.component;
    // Begins and ends with the component's file closed, whether the open below succeeds or not.
    CloseIni(component);
    // Marks where the reports of this open begin, so that earlier ones are not put down to the
    // layout file.
    const std::size_t reportsBefore = context.platform.reports().size();
    if (!OpenIni(component, path.string(), FilePath::AsGiven, IfMissing::Silent)) {
        context.faults.warning(file, "",
                               "cannot be read; no footer key but the exit key is in use");
        CloseIni(component);
        return;
    }
    for (std::size_t r = reportsBefore; r < context.platform.reports().size(); ++r)
        context.faults.warning(file, "",
                               context.platform.reports()[r].description +
                                   "; the control reports it at each showing");
    if (const std::size_t lf = loneLineFeeds(path); lf > 0)
        context.faults.warning(file, "",
                               std::to_string(lf) +
                                   " line(s) end in LF alone; this control reads them as lines, "
                                   "but the layout file's format ends a line at CR or CR LF: "
                                   "save it with Windows line ends");
    // A copy, so the reads in checkMachine and the close at the end work on the reader without
    // touching the lines being walked.
    const std::vector<std::string> lines = component.iniReader().lines;
    checkLines(context, file, lines);
    // Outlives the machine loop so that checkMachine can tell which [Footer] entries an earlier
    // machine has brought up.
    std::set<int> reported;
    for (const std::int16_t machine : context.machines)
        checkMachine(context, file, lines, machine, reported);
    CloseIni(component);
}

} // namespace rotavist::platform
