/*
 * Runs a line in a window, or writes one frame of it as a PNG when no display can be opened or a
 * snapshot is asked for. runDemo() settles Qt's platform before it makes the application, builds
 * the event loop and the host, then goes on to showWindow() or writeSnapshot(). runSnapshot()
 * takes the shorter path, offscreen and without a simulator. Both run their work inside
 * reportingBadInput(), which turns bad input into a message and exit status 2.
 */
#include "rotavist/qt/demo.h"

#include "rotavist/platform/line/line_platform.h"
#include "rotavist/platform/line/line_simulator.h"
#include "rotavist/qt/fit_view.h"
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/quit_on_signal.h"
#include "rotavist/qt/report_key.h"
#include "rotavist/qt/rotavist_widget.h"
#include "rotavist/qt/snapshot.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace rotavist::qt {

namespace {

constexpr const char* kPlatformVariable = "QT_QPA_PLATFORM";
constexpr int kExitKey = 11; // footer key 11 of any machine: 1000 + 100 × machine + 11

bool isWindowless(const QString& platform) {
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// Chooses Qt's platform before the application exists. Returns why no display can be
// opened, or nothing; where one may open, offscreen is the fallback Qt takes when it cannot
// (instead of ending the process).
std::string choosePlatform() {
    const QString chosen = qEnvironmentVariable(kPlatformVariable);
    if (!chosen.isEmpty()) {
        // The variable may hold a list separated by semicolons, which Qt tries in order, so the
        // first entry tells what the user wants. A plugin's own options after a colon stay part of
        // the entry.
        if (isWindowless(chosen.section(';', 0, 0)))
            return kPlatformVariable + std::string(" is ") + chosen.toStdString();
        if (!chosen.split(';').contains(QLatin1String("offscreen")))
            qputenv(kPlatformVariable, (chosen + QStringLiteral(";offscreen")).toUtf8());
        return {};
    }
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!wayland && !x11) {
        // Set even though no window will come, because the application still has to start to draw
        // the snapshot.
        qputenv(kPlatformVariable, "offscreen");
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    QByteArray platforms;
    if (wayland)
        platforms += "wayland;";
    if (x11)
        platforms += "xcb;";
    // Qt takes the first platform that opens. With both displays set the list is
    // "wayland;xcb;offscreen".
    qputenv(kPlatformVariable, platforms + "offscreen");
    return {};
}

// Compares resolved paths, so a relative path or a symbolic link to the sample folder counts as
// the sample too.
bool isBundledSample(const std::filesystem::path& lineDir) {
    std::error_code error;
    const auto line = std::filesystem::weakly_canonical(lineDir, error);
    const auto sample = std::filesystem::weakly_canonical(ROTAVIST_SAMPLE_DIR, error);
    return !error && line == sample;
}

// The simulator rewrites sheets and the control appends to its error log: on the bundled
// sample line both would change the checkout.
std::unique_ptr<QTemporaryDir> copyOfLine(const std::filesystem::path& lineDir) {
    // The folder is removed when the returned object is destroyed, so the caller must hold it as
    // long as the line is in use.
    auto copy = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/rotavist-demo-XXXXXX");
    if (!copy->isValid())
        throw platform::LineError("cannot make a temporary folder for the sample line: " +
                                  copy->errorString().toStdString());
    std::error_code error;
    std::filesystem::copy(lineDir, copy->path().toStdString(),
                          std::filesystem::copy_options::recursive, error);
    if (error)
        throw platform::LineError("cannot copy the sample line to '" + copy->path().toStdString() +
                                  "': " + error.message());
    return copy;
}

int writeSnapshot(platform::LineHost& host, QtEventLoop& loop,
                  const std::vector<platform::OperatorAction>& actions,
                  const std::filesystem::path& out, const char* command) {
    const QImage frame = snapshotFrame(host, loop, actions);
    if (frame.isNull()) {
        // Classes without a screen height of their own lay the control out 0 twips high.
        std::cerr << "rotavist " << command << ": the control is 0 pixels high at resolution class "
                  << host.component().resolution().resolutionClass
                  << " (only 800, 1024 and 1280 have a height); no frame written\n";
        return 2;
    }
    // The format is named, so the output is a PNG whatever extension the path has.
    if (!frame.save(QString::fromStdString(out.string()), "PNG")) {
        std::cerr << "rotavist " << command << ": cannot write '" << out.string() << "'\n";
        return 2;
    }
    return 0;
}

// Runs body and passes its status on. A LineError or std::invalid_argument becomes one message on
// standard error and status 2; other exceptions go through to the caller.
template <class Body> int reportingBadInput(const char* command, Body body) {
    try {
        return body();
    } catch (const platform::LineError& e) {
        std::cerr << "rotavist " << command << ": " << e.what() << "\n";
    } catch (const std::invalid_argument& e) {
        std::cerr << "rotavist " << command << ": " << e.what() << "\n";
    }
    return 2;
}

// Shows the control and runs the event loop until the exit key, the window's closing or a signal
// ends it. The order of the tear-down matters: the simulator stops first, then the window goes,
// and the host, which the caller owns, outlives both.
int showWindow(QApplication& app, platform::LineHost& host, QtEventLoop& loop,
               const DemoOptions& options, bool simulate, const std::filesystem::path& lineDir) {
    std::optional<platform::LineSimulator> simulator;
    if (simulate)
        simulator.emplace(lineDir, loop, std::chrono::milliseconds(options.intervalMs));
    auto* control = new RotavistWidget(host);
    if (options.reportKey != 0)
        new ReportKey(*control, options.reportKey); // owned by the widget
    // Holds the outermost widget, either the fitting view around the control or the control
    // itself, so one reset() below tears down both cases.
    std::unique_ptr<QWidget> window;
    if (options.fit)
        window = std::make_unique<FitView>(control);
    else
        window.reset(control);
    window->setWindowTitle(QStringLiteral("Rotavist"));
    QObject::connect(control, &RotavistWidget::footerKeyPressed, &app, [&app](qint16 number) {
        // The machine's part of the number is dropped, so the key works on any machine: 1211 is
        // key 11 of machine 2, and 1211 % 100 is 11.
        if (number % 100 == kExitKey)
            app.quit();
    });
    QuitOnSignal interrupt;
    QObject::connect(&interrupt, &QuitOnSignal::signalled, &app, [&app] { app.quit(); });
    if (simulator)
        simulator->start();
    window->show();
    std::cout << "Rotavist on " << lineDir.string() << (simulator ? ", simulator running" : "")
              << "; the exit key (F11) or closing the window ends the demo.\n"
              << std::flush;
    const int status = app.exec();
    if (simulator)
        simulator->stop();
    window.reset(); // the control's tear-down, while the host still lives
    // A failing event loop gives 1, which keeps it apart from the 2 for bad input.
    return status == 0 ? 0 : 1;
}

} // namespace

// An explicit choice wins; without one the simulator runs just for the bundled sample, so another
// line's files are not rewritten unasked.
bool demoSimulates(const DemoOptions& options) {
    return options.simulate.value_or(isBundledSample(options.line.lineDir));
}

int runDemo(int argc, char** argv, const DemoOptions& options) {
    std::string noDisplay;
    std::optional<QApplication> ownApp;
    // An application that already runs is used as it is. Otherwise the platform must be chosen
    // first, since Qt reads the variable while the application is constructed.
    if (QCoreApplication::instance() == nullptr) {
        noDisplay = choosePlatform();
        ownApp.emplace(argc, argv);
        QApplication::setApplicationDisplayName(QStringLiteral("Rotavist"));
    }
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The cast fails for an application without widget support, in which no QWidget may be
    // created.
    if (app == nullptr) {
        std::cerr << "rotavist demo: the running application has no widgets\n";
        return 1;
    }
    // Catches the fallback: choosePlatform() saw a display, but Qt could not open it and took
    // offscreen. It also covers a running application that is windowless.
    if (noDisplay.empty() && isWindowless(QGuiApplication::platformName()))
        noDisplay = "the display could not be opened";
    return reportingBadInput("demo", [&] {
        platform::LineOptions line = options.line;
        const bool simulate = demoSimulates(options);
        // Declared before the host, so it is destroyed after it and the folder stays while the
        // host uses the files.
        std::unique_ptr<QTemporaryDir> copy;
        if (simulate && noDisplay.empty() && isBundledSample(line.lineDir)) {
            copy = copyOfLine(line.lineDir);
            line.lineDir = copy->path().toStdString();
            std::cout << "Running on a copy of the sample line in " << line.lineDir.string()
                      << "\n";
        }
        // Taken before line is moved into the host, and after a copy may have replaced the folder,
        // so the simulator writes to the same files the host reads.
        const std::filesystem::path lineDir = line.lineDir;
        // Must outlive the host, which is given a reference to it, so it is declared first.
        QtEventLoop loop;
        platform::LineHost host(std::move(line), loop);
        if (noDisplay.empty())
            return showWindow(*app, host, loop, options, simulate, lineDir);
        std::cout << "No display can be opened (" << noDisplay
                  << "); writing a snapshot instead.\n";
        // A fixed name in the temporary folder: a later snapshot replaces the earlier one.
        const auto out =
            std::filesystem::path(QDir::tempPath().toStdString()) / "rotavist-demo.png";
        const int status = writeSnapshot(host, loop, {}, out, "demo");
        if (status == 0)
            std::cout << "Snapshot: " << out.string() << "\n";
        return status;
    });
}

int runSnapshot(int argc, char** argv, const SnapshotOptions& options) {
    std::optional<QApplication> app;
    if (QCoreApplication::instance() == nullptr) {
        // A frame needs no display.
        qputenv(kPlatformVariable, "offscreen");
        app.emplace(argc, argv);
    }
    // Works on the line folder as given, with no copy, because no simulator runs here to rewrite
    // its sheets.
    return reportingBadInput("snapshot", [&] {
        QtEventLoop loop;
        platform::LineHost host(options.line, loop);
        return writeSnapshot(host, loop, options.actions, options.out, "snapshot");
    });
}

} // namespace rotavist::qt
