// Which display a window command gets, decided before Qt's application exists: Qt ends the
// process when the platform it is told to use cannot be opened, so offscreen is named as its
// fallback, and the command looks afterwards at which platform it got.
#pragma once

#include <QString>

#include <string>

namespace rotavist::qt {

struct DisplayRequest {
    // Why there is no display at all (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), or
    // empty. Qt is then set to offscreen.
    std::string missing;
    // QT_QPA_PLATFORM asks for a platform without windows (offscreen, minimal) first.
    bool windowless = false;
};

// Sets QT_QPA_PLATFORM for the application still to be made.
DisplayRequest chooseDisplay();

// Whether Qt's platform shows no window anywhere.
bool isWindowless(const QString& platformName);

// After the application exists: why no display opened although one was asked for, or empty.
std::string displayFailure(const DisplayRequest& request);

} // namespace rotavist::qt
