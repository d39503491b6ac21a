// The rotavist command: the control on a line installation, headless or in a window.
#include "check_command.h"
#include "export_command.h"
#include "ini_commands.h"
#include "publish_command.h"
#include "serve_command.h"
#include "serve_user_command.h"
#include "show_command.h"
#include "simulate_command.h"
#include "version.h"
#if ROTAVIST_WITH_QT
#include "report_command.h"
#include "run_command.h"
#include "window_commands.h"
#endif

#include <CLI/CLI.hpp>

#include <exception>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// check_name is the parser's own comparison, so this test and the later parse agree on what counts
// as a command.
bool isCommand(CLI::App& app, const std::string& name) {
    return !app.get_subcommands([&name](CLI::App* command) { return command->check_name(name); })
                .empty();
}

std::string commandList(CLI::App& app) {
    std::ostringstream list;
    // The filter that accepts everything is needed: without one, CLI11 returns the subcommands
    // already parsed, and before the parse there are none.
    for (const auto* command : app.get_subcommands([](CLI::App*) { return true; }))
        list << "  " << std::left << std::setw(12) << command->get_name()
             << command->get_description() << "\n";
    return list.str();
}

} // namespace

int main(int argc, char** argv) {
    using namespace rotavist::app;
    CLI::App app{"Rotavist: production figures of one packing-line machine"};
    app.set_version_flag("--version", versionText());
    app.require_subcommand(1);
    int status = 0;

    ShowArguments show;
    addShowCommand(app, show, status);
    IniCommands ini;
    addIniCommands(app, ini, status);
    ExportArguments exportShifts;
    addExportCommand(app, exportShifts, status);
    CheckArguments check;
    addCheckCommand(app, check, status);
    SimulateArguments simulate;
    addSimulateCommand(app, simulate, status);
    PublishArguments publish;
    addPublishCommand(app, publish, status);
    ServeArguments serve;
    addServeCommand(app, serve, status);
    ServeUserArguments serveUser;
    addServeUserCommand(app, serveUser, status);
#if ROTAVIST_WITH_QT
    WindowArguments window;
    addWindowCommands(app, window, argc, argv, status);
    ReportArguments report;
    addReportCommand(app, report, argc, argv, status);
    RunArguments run;
    addRunCommand(app, run, argc, argv, status);
#endif

    if (argc > 1 && argv[1][0] != '-' && !isCommand(app, argv[1])) {
        std::cerr << "rotavist: '" << argv[1] << "' is not a rotavist command. The commands:\n"
                  << commandList(app) << "Run 'rotavist COMMAND --help' for one of them.\n";
        return kBadInput;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return app.exit(e); // help and version
        // In the words every command's own messages use: "rotavist CMD: …".
        const std::string command =
            argc > 1 && isCommand(app, argv[1]) ? std::string("rotavist ") + argv[1] : "rotavist";
        std::cerr << command << ": " << e.what() << "\nRun '" << command
                  << " --help' for more information.\n";
        return kBadInput;
    } catch (const std::exception& e) {
        std::cerr << "rotavist: " << e.what() << "\n";
        return 1;
    }
    return status;
}
