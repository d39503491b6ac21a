#include "report_command.h"

#include "window_plugin.h"

namespace rotavist::app {

void addReportCommand(CLI::App& app, ReportArguments& arguments, int& argc, char** argv,
                      int& status) {
    auto* command = app.add_subcommand(
        "report", "a printable PDF shift report: a summary of several shifts, then a page a shift");
    arguments.addOptions(*command);
    command
        ->add_option("--out", arguments.out,
                     "PDF file to write (a file is replaced only when whole; -: standard output)")
        ->required();
    command->add_flag("--with-panel", arguments.withPanel,
                      "each shift's page also shows the panel's picture");
    command->add_flag("--allow-skipped", arguments.allowSkipped,
                      "exit 0 although some shifts were skipped");
    command->footer("Examples:\n"
                    "  rotavist report --line /srv/line2 --shift 1 --out shift.pdf\n"
                    "  rotavist report --line /srv/line2 --archived --from 2026-12-20 --out "
                    "week.pdf\n"
                    "  rotavist report --line /srv/line2 --archived --from yesterday --to "
                    "yesterday --out yesterday.pdf");
    command->callback([&arguments, &argc, argv, &status] {
        status = inWindowPlugin("report", [&](const WindowPlugin& plugin) {
            return plugin.report(arguments, argc, argv);
        });
    });
}

} // namespace rotavist::app
