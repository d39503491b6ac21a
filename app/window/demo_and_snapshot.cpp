/*
 * Turns the parsed arguments of two window commands into the option structs of the Qt side and
 * hands over to runDemo or runSnapshot, whose result becomes the exit status. The options are
 * filled inside the lambda given to guarded, so what is thrown while working out the line is
 * reported the same way as an error from the run itself.
 */
#include "window_entries.h"

#include "rotavist/platform/line/line_platform.h"
#include "rotavist/qt/demo.h"

#include <iostream>
#include <stdexcept>

namespace rotavist::app::window {
namespace {

// Runs a window command, turning bad input into status 2.
template <class Command> int guarded(const char* name, Command command) {
    try {
        return command();
    } catch (const std::invalid_argument& e) {
        std::cerr << "rotavist " << name << ": " << e.what() << "\n";
    } catch (const platform::LineError& e) {
        std::cerr << "rotavist " << name << ": " << e.what() << "\n";
    }
    // Reached from the two handlers alone; exceptions of other types pass on to the caller.
    return kBadInput;
}

} // namespace

int demo(const WindowArguments& arguments, int& argc, char** argv) {
    return guarded("demo", [&] {
        qt::DemoOptions options;
        options.line = arguments.demoLine.lineOptions(LineAccess::Writing);
        options.bundledSample = arguments.demoLine.onBundledSample();
        // Assigned just when one of the two flags was given, otherwise DemoOptions keeps its own
        // default. With noSimulate alone, simulate is still false, and that false is what gets
        // stored.
        if (arguments.simulate || arguments.noSimulate)
            options.simulate = arguments.simulate;
        options.intervalMs = arguments.intervalMs;
        options.fit = arguments.fit;
        options.reportKey = arguments.reportKey;
        return qt::runDemo(argc, argv, options);
    });
}

int snapshot(const WindowArguments& arguments, int& argc, char** argv) {
    return guarded("snapshot", [&] {
        qt::SnapshotOptions options;
        options.line = arguments.snapshotLine.lineOptions(LineAccess::Looking);
        options.actions = arguments.snapshotLine.operatorActions();
        options.out = arguments.out;
        options.format = arguments.format;
        return qt::runSnapshot(argc, argv, options);
    });
}

} // namespace rotavist::app::window
