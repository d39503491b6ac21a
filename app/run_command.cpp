/*
 * Registers the `run` subcommand and, once it is chosen, hands control to a window plugin. CLI11
 * fills the RunArguments first; the callback then looks up the plugin, passes it the parsed
 * arguments with the program's own argc and argv, and keeps its result as the exit status. Without
 * a plugin no window opens, and the reason goes to standard error.
 */
#include "run_command.h"

#include "report_key_option.h"
#include "window_plugin.h"

#include "rotavist/platform/line/journal_line.h"

#include <iostream>

namespace rotavist::app {

void addRunCommand(CLI::App& app, RunArguments& arguments, int& argc, char** argv, int& status) {
    auto* run = app.add_subcommand("run", "the control in a window on a line, for production");
    // Production runs a named line, never the sample: a service gives it in its environment.
    run->add_option("--line", arguments.line.line,
                    "line directory (required; ROTAVIST_LINE when not given)")
        ->envname("ROTAVIST_LINE")
        ->required();
    arguments.line.addSetOption(*run);
    arguments.line.addBrokerOptions(*run);
    run->add_flag("--fullscreen", arguments.fullscreen,
                  "cover the screen, the frame scaled to fit it");
    run->add_flag("--hide-cursor", arguments.hideCursor, "no mouse pointer over the window");
    run->add_option("--screen", arguments.screen, "the screen to open on, from 0")
        ->check(CLI::NonNegativeNumber);
    run->add_option("--screenshot", arguments.screenshot,
                    "write the first frame shown to this PNG file and end");
    addReportKeyOption(*run, arguments.reportKey);
    run->footer("Examples:\n"
                "  rotavist run --line /srv/line2 --fullscreen --hide-cursor\n"
                "  rotavist run --line /srv/line2 --screen 1\n"
                "  rotavist run --line /srv/line2 --screenshot first.png\n"
                "  rotavist run --line /srv/line2 --mqtt mqtts://broker/plant --station panel-2\n"
                "  ROTAVIST_LINE=/srv/line2 rotavist run --fullscreen");
    // Runs during parsing, after the options are stored. All but argv is captured by reference, so
    // arguments, argc and status must outlive the parse; status is the only way the result gets
    // back to the caller.
    run->callback([&arguments, &argc, argv, &status] {
        std::string whyNot;
        // A null plugin is the failure signal, and whyNot then carries the text to log.
        const WindowPlugin* plugin = windowPlugin(whyNot);
        if (plugin == nullptr) {
            // As the journal line a service manager logs at error level.
            platform::writeJournal(std::cerr, platform::Priority::Error, "rotavist run: " + whyNot);
            status = kNoWindowPlugin;
            return;
        }
        status = plugin->run(arguments, argc, argv);
    });
}

} // namespace rotavist::app
