/*
 * Adds two commands that each make one profile look-up on a line's drives and print the value
 * found. They share the declaration of their options and the handling of the line, and differ in
 * the profile call and the type of the default. runLookup() settles the line directory, builds the
 * profile on it and passes it to the command's own function, whose result becomes the exit status.
 * Each command has an arguments object of its own, filled by the parse before its callback runs.
 */
#include "ini_commands.h"

#include "bundled_sample.h"
#include "line_arguments.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/platform/profile/drive_map.h"
#include "rotavist/platform/profile/windows_profile.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace rotavist::app {
namespace {

// The parser stores the values straight into arguments, which therefore has to outlive the parse.
// The command is returned so that the caller can add a --default of its own type.
CLI::App* addLookup(CLI::App& app, const char* name, const char* help, IniArguments& arguments) {
    auto* command = app.add_subcommand(name, help);
    // Positional values are assigned in the order they are added here: file, then section, then
    // entry. Reordering these calls would change the command line.
    command->add_option("file", arguments.file, "Windows path, e.g. C:\\TalvorVRX\\Kavrin.ini")
        ->required();
    command->add_option("section", arguments.section, "section name")->required();
    command->add_option("entry", arguments.entry, "entry name")->required();
    command->add_option("--line", arguments.line,
                        "line directory whose drives/ are the disks (default: the bundled sample)");
    return command;
}

// Runs a look-up, turning a refused path or a missing line into status 2.
template <class Lookup>
int runLookup(const IniArguments& arguments, const char* name, Lookup lookup) {
    std::string line = arguments.line;
    if (line.empty()) {
        try {
            // The sample is used where it is, without the temporary copy that lineOptions() makes.
            line = bundledSampleDir().string();
        } catch (const platform::LineError& e) {
            std::cerr << "rotavist " << name << ": " << e.what() << "\n";
            return kBadInput;
        }
    }
    std::error_code error;
    // Given an error code, the test answers false instead of throwing, so a path that cannot be
    // reached gets the same message as one that is missing.
    if (!std::filesystem::is_directory(line, error)) {
        std::cerr << "rotavist " << name << ": line directory '" << line << "' does not exist\n";
        return kBadInput;
    }
    platform::WindowsProfile profile(platform::DriveMap::forLine(line));
    try {
        // The function prints the value itself and returns the status. A Failure it throws is
        // reported under the name of the command the user typed.
        return lookup(profile);
    } catch (const Failure& failure) {
        std::cerr << "rotavist " << name << ": " << failure.description() << "\n";
        return kBadInput;
    }
}

} // namespace

// The callbacks keep references into commands and to status, so both must still exist when the
// command line is parsed.
void addIniCommands(CLI::App& app, IniCommands& commands, int& status) {
    auto& stringArguments = commands.text;
    auto& intArguments = commands.number;
    auto* text = addLookup(app, "ini-string", "GetPrivateProfileStringA on the line's drives",
                           stringArguments);
    text->add_option("--default", stringArguments.defaultText, "default value");
    text->footer("Examples:\n"
                 "  rotavist ini-string 'C:\\TalvorVRX\\Kavrin.ini' M01 Topic\n"
                 "  rotavist ini-string 'C:\\TalvorVRX\\Kavrin.ini' GENERAL ArchivDir "
                 "--line /srv/line2 --default none");
    text->callback([&stringArguments, &status] {
        status = runLookup(
            stringArguments, "ini-string", [&stringArguments](platform::WindowsProfile& profile) {
                // Like the Windows function, the look-up fills a buffer of fixed size owned by the
                // caller, so this size limits the length of the value that can be printed.
                std::string buffer(256, '\0');
                const auto count = profile.GetPrivateProfileStringA(
                    stringArguments.section, stringArguments.entry, stringArguments.defaultText,
                    buffer.data(), static_cast<std::uint32_t>(buffer.size()), stringArguments.file);
                // Cuts the buffer to the characters filled in: a count of 3 prints three
                // characters and not the null bytes that pad the rest.
                std::cout << buffer.substr(0, count) << "\n";
                // The status says that the look-up ran, not that the entry exists, so a script
                // cannot tell a default from a configured value by it.
                return 0;
            });
    });

    auto* number =
        addLookup(app, "ini-int", "GetPrivateProfileIntA on the line's drives", intArguments);
    number->add_option("--default", intArguments.defaultNumber, "default value");
    number->footer("Examples:\n"
                   "  rotavist ini-int 'C:\\TalvorVRX\\Kavrin.ini' GENERAL ArchivMaxAgeInDays\n"
                   "  rotavist ini-int 'C:\\TalvorVRX\\Kavrin.ini' GENERAL ArchivMaxAgeInDays "
                   "--line /srv/line2 --default 0");
    number->callback([&intArguments, &status] {
        // Uses the same path as ini-string, so a missing line or a refused file gives the same
        // messages and status in both commands.
        status =
            runLookup(intArguments, "ini-int", [&intArguments](platform::WindowsProfile& profile) {
                const auto value =
                    profile.GetPrivateProfileIntA(intArguments.section, intArguments.entry,
                                                  intArguments.defaultNumber, intArguments.file);
                std::cout << value << "\n";
                return 0;
            });
    });
}

} // namespace rotavist::app
