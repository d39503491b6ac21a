/*
 * Runs the line in a window: the arguments are copied into RunOptions and passed to qt::runLine,
 * whose result is the exit status. If the line's options cannot be worked out, the reason goes to
 * standard error as a journal entry of priority Error and no window is started.
 */
#include "window_entries.h"

#include "rotavist/platform/line/journal_line.h"
#include "rotavist/platform/line/line_platform.h"
#include "rotavist/qt/run_window.h"

#include <iostream>
#include <stdexcept>

namespace rotavist::app::window {
namespace {

int badInput(const std::exception& e) {
    platform::writeJournal(std::cerr, platform::Priority::Error,
                           std::string("rotavist run: ") + e.what());
    return kBadInput;
}

} // namespace

int run(const RunArguments& arguments, int& argc, char** argv) {
    qt::RunOptions options;
    // Covers just the making of the line options; the handlers return at once, so runLine never
    // sees half-filled options.
    try {
        options.line = arguments.line.lineOptions(LineAccess::Writing);
    } catch (const std::invalid_argument& e) {
        return badInput(e);
    } catch (const platform::LineError& e) {
        return badInput(e);
    }
    options.fullscreen = arguments.fullscreen;
    options.hideCursor = arguments.hideCursor;
    options.screen = arguments.screen;
    options.screenshot = arguments.screenshot;
    options.reportKey = arguments.reportKey;
    return qt::runLine(argc, argv, options);
}

} // namespace rotavist::app::window
