// What the Qt host's tests share: one QApplication on the offscreen platform, a temporary copy
// of the sample line (the tests rewrite its sheets), sheets written as a data logger writes
// them, and waiting for a Qt signal without a fixed sleep.
#pragma once

#include <QApplication>
#include <QColor>
#include <QEventLoop>
#include <QImage>
#include <QObject>
#include <QTimer>

#include "support/temp_line.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace rotavist::qt::testing {

// Widgets need an application; gtest's main makes none. Make it before any Qt object.
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "qt_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own statics may go first at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

using rotavist::testing::replaceFile;
using rotavist::testing::TempLine;
using rotavist::testing::TemporaryDirectory;
using rotavist::testing::writeFile;

// A production sheet of the sample's layout: date and shift times, eight rows of a caption
// and a duration "hh:mm:ss", the average in E22.
inline std::string productionSheet(const std::string& date,
                                   const std::vector<std::string>& durations,
                                   const std::string& average = "100") {
    std::string text = "Production data\nMachine,VRX1\nDesignation,M1\nShift,1\n\n\n";
    text += "Date," + date + "\nShift time,06:00:00,14:00:00\n\n\n\n";
    text += ",,,Speed class,Time\n";
    for (std::size_t i = 0; i < 8; ++i) {
        const std::string caption = std::to_string(i * 50) + "-" + std::to_string(i * 50 + 50);
        text += ",,,\"" + caption + " /min\"," + (i < durations.size() ? durations[i] : "") + "\n";
    }
    text += ",,,Total,\n,,,Average speed /min," + average + "\n";
    return text;
}

// Waits, running Qt's events, until the sender emits the signal or the time is up.
template <class Sender, class Signal>
bool waitForSignal(Sender* sender, Signal signal, std::chrono::milliseconds limit) {
    QEventLoop wait;
    bool emitted = false;
    const auto connection = QObject::connect(sender, signal, &wait, [&] {
        emitted = true;
        wait.quit();
    });
    QTimer::singleShot(limit, &wait, &QEventLoop::quit);
    wait.exec();
    QObject::disconnect(connection);
    return emitted;
}

inline QColor pixel(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

// The first and last x of a run of the colour along row y, starting the search at x0.
struct PixelRun {
    int first = -1;
    int last = -1;
};
inline PixelRun runOf(const QImage& image, int y, const QColor& colour, int x0 = 0) {
    PixelRun run;
    for (int x = x0; x < image.width(); ++x) {
        const bool match = pixel(image, x, y) == colour;
        if (match && run.first < 0)
            run.first = x;
        if (!match && run.first >= 0)
            break;
        if (match)
            run.last = x;
    }
    return run;
}

} // namespace rotavist::qt::testing
