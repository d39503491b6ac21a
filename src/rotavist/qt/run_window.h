// `rotavist run`: the control in a window on a real line for production. No simulator runs and
// nothing is written into the line but its error log.
#pragma once

#include "rotavist/platform/line/line_host.h"

#include <filesystem>

namespace rotavist::qt {

struct RunOptions {
    platform::LineOptions line;
    // The window covers the screen and the frame is scaled to fit it, keeping its aspect.
    bool fullscreen = false;
    bool hideCursor = false;
    // The screen to open on, as Qt numbers them from 0; -1 is the primary screen.
    int screen = -1;
    // When set: the first frame shown is written here as PNG and the command ends. Message
    // boxes are then answered at once (and logged), so nothing waits for an operator.
    std::filesystem::path screenshot;
    // Footer key 1..10 that writes the shown shift's report into the line's reports folder;
    // 0 for none.
    int reportKey = 0;
};

// Statuses of `rotavist run`.
constexpr int kRunFailed = 1; // no display, or the window could not be shown
constexpr int kRunBadInput = 2;

// Runs until the exit key, the window's closing, SIGINT or SIGTERM: 0. Without a display, a
// message and kRunFailed, so a service manager starts it again; a line that cannot be used,
// a screen that does not exist or a screenshot that cannot be written: a message and
// kRunBadInput. Messages go to standard error as journal lines.
int runLine(int argc, char** argv, const RunOptions& options);

} // namespace rotavist::qt
