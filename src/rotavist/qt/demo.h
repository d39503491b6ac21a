// The window commands: the control in a window on a line with the line simulator running
// inside (falling back to a snapshot where no display opens), and one frame rendered
// offscreen to PNG.
#pragma once

#include "rotavist/platform/line/line_host.h"
#include "rotavist/platform/line/operator_action.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace rotavist::qt {

struct DemoOptions {
    platform::LineOptions line;
    // Whether the line simulator rewrites the current shifts' sheets; unset: see demoSimulates.
    std::optional<bool> simulate;
    int intervalMs = 3000;
    bool fit = false;
    // Footer key 1..10 that writes the shown shift's report into the line's reports folder;
    // 0 for none.
    int reportKey = 0;
    // The line is (a copy of) the bundled sample: without a display a snapshot of it is written
    // instead of failing.
    bool bundledSample = false;
};

// As asked; unset, only on the bundled sample line, whose demo runs on a temporary copy: a
// line the user names is never written unless asked.
bool demoSimulates(const DemoOptions& options);

// Opens the window and runs until it closes or the exit key is pressed; returns 0. Without a
// display, on the bundled sample it says so, writes <temp>/rotavist-demo.png, prints its path
// and returns 0; on any other line it ends with a message and 1. A line that cannot be used: a
// message on standard error and 2. Reports and messages also go to standard error as journal
// lines.
int runDemo(int argc, char** argv, const DemoOptions& options);

struct SnapshotOptions {
    platform::LineOptions line;
    std::vector<platform::OperatorAction> actions;
    std::filesystem::path out; // an --out (see output_file.h)
    std::string format;        // the image format; by out's extension when empty
};

// The steps of `show` (create, show, run until idle, each action followed by running until
// idle), then one frame at the control's size for its resolution class, written as PNG.
// Message boxes are answered at once and named on standard error. Returns 0; 2 with a message
// on standard error for a line that cannot be used, an action whose object is missing, a
// control 0 pixels high at its resolution class, or a file that cannot be written.
int runSnapshot(int argc, char** argv, const SnapshotOptions& options);

} // namespace rotavist::qt
