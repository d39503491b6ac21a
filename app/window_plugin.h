// The commands that need Qt live in a plugin the command opens only when one of them runs, so
// the headless commands never load Qt: its libraries are most of a short run's cost.
#pragma once

#include "report_command.h"
#include "run_command.h"
#include "window_commands.h"

#include "rotavist/platform/check/line_check.h"

#include <iostream>
#include <string>

namespace rotavist::app {

// Built from the same tree as the command; each entry prints its own errors and returns the
// command's exit status.
struct WindowPlugin {
    int (*demo)(const WindowArguments& arguments, int& argc, char** argv);
    int (*snapshot)(const WindowArguments& arguments, int& argc, char** argv);
    int (*run)(const RunArguments& arguments, int& argc, char** argv);
    int (*report)(const ReportArguments& arguments, int& argc, char** argv);
    // Adds the texts wider than their labels to the check's faults, or a note why not.
    void (*checkCaptions)(platform::LineCheck& check);
};

// The file, found from where the command is: in its library folder once installed, beside it
// in the build tree.
inline constexpr const char* kWindowPluginFile = "rotavist-window.so";
// The one symbol the plugin exports: a function returning its table.
inline constexpr const char* kWindowPluginEntry = "rotavistWindowPlugin";
using WindowPluginEntry = const WindowPlugin* (*)();

// The plugin, opened on the first call; null with the reason in whyNot when it cannot be.
const WindowPlugin* windowPlugin(std::string& whyNot);

// The exit status of a window command whose plugin cannot be opened.
constexpr int kNoWindowPlugin = 1;

// call(plugin)'s status; when the plugin cannot be opened, "rotavist NAME: why" on standard
// error and kNoWindowPlugin.
template <class Call> int inWindowPlugin(const char* name, Call call) {
    std::string whyNot;
    const WindowPlugin* plugin = windowPlugin(whyNot);
    if (plugin == nullptr) {
        std::cerr << "rotavist " << name << ": " << whyNot << "\n";
        return kNoWindowPlugin;
    }
    return call(*plugin);
}

} // namespace rotavist::app
