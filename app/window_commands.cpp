/*
 * Declares the two window subcommands to the CLI11 parser and ties their options to the fields of
 * WindowArguments. Parsing fills those fields, then the callback of the chosen subcommand opens
 * the plugin and stores its result in status. Nothing from Qt is touched while the options are
 * being declared, so other commands do not pay for it.
 */
#include "window_commands.h"

#include "report_key_option.h"
#include "window_plugin.h"

namespace rotavist::app {

// The options and callbacks keep references to arguments, argc and status, so these must outlive
// the parsing of app. status is written only when one of the two subcommands runs.
void addWindowCommands(CLI::App& app, WindowArguments& arguments, int& argc, char** argv,
                       int& status) {
    auto* demo = app.add_subcommand("demo", "the control in a window; on the bundled sample "
                                            "line with the line simulator");
    // demo and snapshot each fill a LineArguments of their own, so options given to one cannot
    // show up in the other.
    arguments.demoLine.addLineOption(*demo);
    arguments.demoLine.addSetOption(*demo);
    arguments.demoLine.addBrokerOptions(*demo);
    // The returned option is kept so that --no-simulate can be declared to exclude it. Giving both
    // is a parse error, so at most one of the two flags is true when the callback runs.
    auto* simulate = demo->add_flag(
        "--simulate", arguments.simulate,
        "run the line simulator, rewriting the current shifts' sheets (the default only for "
        "the bundled sample line, which runs on a temporary copy)");
    demo->add_flag("--no-simulate", arguments.noSimulate,
                   "leave the sheets as they are (the default for any line but the bundled sample)")
        ->excludes(simulate);
    // The range includes both ends, from 10 ms to 3600000 ms, which is one hour; 5 is turned down
    // while parsing. capture_default_str puts the field's present value, 3000 unless changed
    // before this call, into the help text.
    demo->add_option("--interval", arguments.intervalMs, "milliseconds between simulator rounds")
        ->check(CLI::Range(10, 3600000))
        ->capture_default_str();
    demo->add_flag("--fit", arguments.fit, "scale the frame to the window, keeping its aspect");
    addReportKeyOption(*demo, arguments.reportKey);
    demo->footer("Keys: 1-8 the shift keys, F1-F11 the footer keys (F11 exits), Esc cancels "
                 "the archive picker.\n"
                 "Examples:\n"
                 "  rotavist demo\n"
                 "  rotavist demo --line /srv/line2 --simulate --fit\n"
                 "  rotavist demo --set 'parameter<.aufloesung>=800' --interval 1000");
    // The inner lambda may capture everything by reference because inWindowPlugin calls it before
    // returning.
    demo->callback([&arguments, &argc, argv, &status] {
        status = inWindowPlugin(
            "demo", [&](const WindowPlugin& plugin) { return plugin.demo(arguments, argc, argv); });
    });

    auto* snapshot =
        app.add_subcommand("snapshot", "render one frame of the control to an image file");
    arguments.snapshotLine.addLineOption(*snapshot);
    arguments.snapshotLine.addSetOption(*snapshot);
    arguments.snapshotLine.addBrokerOptions(*snapshot);
    arguments.snapshotLine.addDoOption(*snapshot);
    snapshot
        ->add_option("--out", arguments.out,
                     "image file to write, its format by the extension (.png, .jpg, .bmp, ...); "
                     "-: standard output, with --format")
        ->required();
    snapshot->add_option("--format", arguments.format,
                         "the image format (png, jpg, bmp, ...) where --out's extension does not "
                         "name it");
    snapshot->footer("Examples:\n"
                     "  rotavist snapshot --out frame.png\n"
                     "  rotavist snapshot --out picker.jpg --do press:8\n"
                     "  rotavist snapshot --out - --format png > frame.png\n"
                     "  rotavist snapshot --out de-800.png --set 'parameter<.aufloesung>=800' "
                     "--do language:de");
    // If the plugin cannot be opened, the lambda is not called and status becomes kNoWindowPlugin.
    snapshot->callback([&arguments, &argc, argv, &status] {
        status = inWindowPlugin("snapshot", [&](const WindowPlugin& plugin) {
            return plugin.snapshot(arguments, argc, argv);
        });
    });
}

} // namespace rotavist::app
