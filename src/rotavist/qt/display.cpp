/*
 * Settles Qt's platform through the environment before the application is constructed, and
 * afterwards compares what was asked for with what was opened. The request returned by the first
 * step is what the last step needs to tell a wanted windowless run from a failed display.
 */
#include "rotavist/qt/display.h"

#include <QGuiApplication>
#include <QStringList>

namespace rotavist::qt {

namespace {
constexpr const char* kPlatformVariable = "QT_QPA_PLATFORM";
}

bool isWindowless(const QString& platformName) {
    return platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal");
}

DisplayRequest chooseDisplay() {
    DisplayRequest request;
    const QString chosen = qEnvironmentVariable(kPlatformVariable);
    if (!chosen.isEmpty()) {
        // Options follow a colon: "offscreen:size=1024x768".
        request.windowless = isWindowless(chosen.section(';', 0, 0).section(':', 0, 0));
        // Adds the fallback to the user's own choice, so "xcb" becomes "xcb;offscreen"; a list
        // already naming plain offscreen is left alone.
        if (!request.windowless && !chosen.split(';').contains(QLatin1String("offscreen")))
            qputenv(kPlatformVariable, (chosen + QStringLiteral(";offscreen")).toUtf8());
        return request;
    }
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!wayland && !x11) {
        qputenv(kPlatformVariable, "offscreen");
        request.missing = "neither DISPLAY nor WAYLAND_DISPLAY nor QT_QPA_PLATFORM is set";
        return request;
    }
    QByteArray platforms;
    if (wayland)
        platforms += "wayland;";
    if (x11)
        platforms += "xcb;";
    // Qt tries the list from left to right: with both variables set it is "wayland;xcb;offscreen".
    qputenv(kPlatformVariable, platforms + "offscreen");
    return request;
}

std::string displayFailure(const DisplayRequest& request) {
    if (!request.missing.empty())
        return request.missing;
    // A platform without windows is a failure only if the request did not itself name one first.
    if (!request.windowless && isWindowless(QGuiApplication::platformName()))
        return "the display could not be opened";
    return {};
}

} // namespace rotavist::qt
