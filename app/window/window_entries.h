// The plugin's commands, as its table lists them (see window_plugin.h).
#pragma once

#include "window_plugin.h"

namespace rotavist::app::window {

int demo(const WindowArguments& arguments, int& argc, char** argv);
int snapshot(const WindowArguments& arguments, int& argc, char** argv);
int run(const RunArguments& arguments, int& argc, char** argv);
int report(const ReportArguments& arguments, int& argc, char** argv);
void checkCaptions(platform::LineCheck& check);

} // namespace rotavist::app::window
