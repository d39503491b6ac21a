#include "check_command.h"

#include "rotavist/platform/check/line_check.h"
#include "rotavist/platform/figures/output_file.h"
#include "rotavist/platform/line/line_platform.h"
#if ROTAVIST_WITH_QT
#include "window_plugin.h"
#endif

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace rotavist::app {
namespace {

using platform::LineFault;
using platform::Severity;

void printGroup(const std::vector<LineFault>& faults, Severity severity, const char* title,
                std::ostream& out) {
    // Pointers into the caller's list, so sorting moves no fault; the list must not change while
    // the group is in use.
    std::vector<const LineFault*> group;
    for (const auto& fault : faults)
        if (fault.severity == severity)
            group.push_back(&fault);
    if (group.empty())
        return;
    // By file, each file's faults in the order found.
    std::stable_sort(group.begin(), group.end(),
                     [](const LineFault* a, const LineFault* b) { return a->file < b->file; });
    out << title << "\n";
    const std::string* file = nullptr;
    for (const LineFault* fault : group) {
        // The sort has put equal names next to each other, so a heading is due whenever the name
        // changes: faults in b, a, b give one heading for a and one for b. The null pointer at the
        // start lets an empty name, which sorts first, get its heading as well.
        if (file == nullptr || *file != fault->file) {
            file = &fault->file;
            out << "  " << (file->empty() ? "(the line)" : *file) << "\n";
        }
        out << "    " << (fault->where.empty() ? "" : fault->where + ": ") << fault->text << "\n";
    }
}

void printHuman(const platform::LineCheck& check, const std::string& line, std::ostream& out) {
    printGroup(check.faults, Severity::Error,
               "Errors (the operator meets a message or empty "
               "figures)",
               out);
    printGroup(check.faults, Severity::Warning, "Warnings (the control copes)", out);
    for (const auto& note : check.notes)
        out << "Note: " << note << "\n";
    const auto errors =
        std::count_if(check.faults.begin(), check.faults.end(),
                      [](const LineFault& f) { return f.severity == Severity::Error; });
    // Whatever is not an error counts as a warning: five faults with two errors give "2 error(s),
    // 3 warning(s)". A further severity would be counted here yet printed in neither group.
    const auto warnings = static_cast<long>(check.faults.size()) - errors;
    if (check.faults.empty())
        out << "No problems found in " << line << "\n";
    else
        out << errors << " error(s), " << warnings << " warning(s) in " << line << "\n";
}

// Starts from an explicit array so that a line without faults gives [] and not null. The four keys
// are also named in the help text of --json; change them together.
nlohmann::json toJson(const std::vector<LineFault>& faults) {
    auto array = nlohmann::json::array();
    for (const auto& fault : faults)
        array.push_back({{"severity", platform::severityName(fault.severity)},
                         {"file", fault.file},
                         {"where", fault.where},
                         {"text", fault.text}});
    return array;
}

int runCheck(const CheckArguments& arguments) {
    // A check writes nothing, so the bundled sample is read where it is.
    const std::string line = arguments.line.empty() ? bundledSampleDir().string() : arguments.line;
    platform::LineCheck check = platform::checkLine(line);
#if ROTAVIST_WITH_QT
    // Fonts measure only through Qt: the one step of a check that loads it.
    std::string whyNot;
    if (const WindowPlugin* plugin = windowPlugin(whyNot))
        plugin->checkCaptions(check);
    else
        check.notes.push_back("caption widths were not checked: " + whyNot);
#else
    check.notes.push_back("caption widths were not checked: built without the Qt host");
#endif
    std::ostringstream out;
    if (arguments.json) {
        out << toJson(check.faults).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
        for (const auto& note : check.notes)
            std::cerr << "rotavist check: " << note << "\n";
    } else {
        printHuman(check, line, out);
    }
    platform::writeOutputText(platform::kStandardOutput, out.str());
    if (std::any_of(check.faults.begin(), check.faults.end(),
                    [](const LineFault& f) { return f.severity == Severity::Error; }))
        return kCheckErrors;
    return check.faults.empty() ? kCheckClean : kCheckWarnings;
}

} // namespace

void addCheckCommand(CLI::App& app, CheckArguments& arguments, int& status) {
    auto* command = app.add_subcommand(
        "check", "list a line's configuration faults as the control would meet them; exit "
                 "status 0 none, 1 warnings only, 2 an error");
    arguments.addLineOption(*command);
    command->add_flag("--json", arguments.json,
                      "print the faults as a JSON array of {severity, file, where, text}");
    command->footer("Examples:\n"
                    "  rotavist check --line /srv/line2\n"
                    "  rotavist check --line /srv/line2 --json > faults.json");
    command->callback([&arguments, &status] {
        try {
            status = runCheck(arguments);
        } catch (const std::runtime_error& e) {
            // A line that cannot be used, standard output that cannot be written.
            std::cerr << "rotavist check: " << e.what() << "\n";
            status = kCheckErrors;
        }
    });
}

} // namespace rotavist::app
