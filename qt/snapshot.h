// One frame of the control without a window system: the control created on the host, shown,
// driven by scripted operator actions with the loop run until idle after each, then painted.
#pragma once

#include "rotavist/platform/line/line_host.h"
#include "rotavist/platform/line/operator_action.h"
#include "rotavist/qt/qt_event_loop.h"

#include <QImage>

#include <vector>

namespace rotavist::qt {

// Twips per pixel are the line's (15 unless its line.json says otherwise), so the frame has
// the size of the resolution class; a null image when the control has no pixels at that size.
// Message boxes are answered at once. Throws std::invalid_argument from an action whose object
// is missing.
QImage snapshotFrame(platform::LineHost& host, QtEventLoop& loop,
                     const std::vector<platform::OperatorAction>& actions);

} // namespace rotavist::qt
