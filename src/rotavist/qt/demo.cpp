/*
 * Runs the control on a line either in a live window or for a single rendered frame. Both commands
 * make sure a Qt application exists, then build the event loop and the line host on it, and turn
 * bad input into a message and exit status 2. The demo settles the display question first, because
 * that decides between the window, a snapshot of the bundled sample and giving up. The host
 * borrows the loop and the control borrows the host, so each is torn down before what it stands
 * on.
 */
#include "rotavist/qt/demo.h"

#include "rotavist/core/control/footer_keys.h"
#include "rotavist/platform/figures/output_file.h"
#include "rotavist/platform/line/line_platform.h"
#include "rotavist/platform/line/line_simulator.h"
#include "rotavist/qt/display.h"
#include "rotavist/qt/fit_view.h"
#include "rotavist/qt/journal_log.h"
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/quit_on_signal.h"
#include "rotavist/qt/report_key.h"
#include "rotavist/qt/rotavist_widget.h"
#include "rotavist/qt/snapshot.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryFile>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace rotavist::qt {

namespace {

int writeSnapshot(platform::LineHost& host, QtEventLoop& loop,
                  const std::vector<platform::OperatorAction>& actions,
                  const std::filesystem::path& out, const QByteArray& format, const char* command) {
    const QImage frame = snapshotFrame(host, loop, actions);
    // A null image is the sign that there was nothing to draw; it is caught here so that no empty
    // file is attempted.
    if (frame.isNull()) {
        // Classes without a screen height of their own lay the control out 0 twips high.
        std::cerr << "rotavist " << command << ": the control is 0 pixels high at resolution class "
                  << host.context().resolution().resolutionClass
                  << " (only 800, 1024 and 1280 have a height); no frame written\n";
        return 2;
    }
    // A failed write is reported here because the wrapper around the commands handles only line
    // errors and invalid arguments by name.
    try {
        writeFrame(frame, out, format);
    } catch (const std::runtime_error& e) {
        std::cerr << "rotavist " << command << ": " << e.what() << "\n";
        return 2;
    }
    return 0;
}

// Runs a command's body and passes its status through; a line error or an invalid argument becomes
// a message naming the command and status 2. Other exceptions travel on to the caller.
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

int showWindow(QApplication& app, platform::LineHost& host, QtEventLoop& loop,
               const DemoOptions& options, bool simulate, const std::filesystem::path& lineDir) {
    // Left empty when no simulation is wanted, so the later tests of it double as the test for
    // simulating.
    std::optional<platform::LineSimulator> simulator;
    if (simulate)
        simulator.emplace(lineDir, loop, std::chrono::milliseconds(options.intervalMs));
    // The raw pointer stays in use for the connections below, while ownership goes to the window:
    // either the fit view built around the control, or the control itself as the top-level window.
    auto* control = new RotavistWidget(host);
    if (options.reportKey != 0)
        new ReportKey(*control, options.reportKey); // owned by the widget
    JournalLog journal(*control, std::cerr);
    std::unique_ptr<QWidget> window;
    if (options.fit)
        window = std::make_unique<FitView>(control);
    else
        window.reset(control);
    window->setWindowTitle(QStringLiteral("Rotavist"));
    // The signal carries a key's number, which is translated to a footer key before the
    // comparison; other keys pass without effect here.
    QObject::connect(control, &RotavistWidget::footerKeyPressed, &app, [&app](qint16 number) {
        if (footer::keyOfNumber(number) == footer::kExitKey)
            app.quit();
    });
    QuitOnSignal interrupt;
    // An interrupt ends the event loop the same way the exit key does, so the orderly shutdown
    // after exec() runs for it too.
    QObject::connect(&interrupt, &QuitOnSignal::signalled, &app, [&app] { app.quit(); });
    if (simulator)
        simulator->start();
    window->show();
    std::cout << "Rotavist on " << lineDir.string() << (simulator ? ", simulator running" : "")
              << "; keys 1-8 choose the shift, F1-F11 press the footer keys; the exit key (F11) "
                 "or closing the window ends the demo.\n"
              << std::flush;
    // Blocks until one of the two connections quits the application or, by Qt's default, the last
    // window is closed.
    const int status = app.exec();
    // The simulator uses the same event loop, so it is stopped before the control is taken down.
    if (simulator)
        simulator->stop();
    window.reset(); // the control's tear-down, while the host still lives
    // Every non-zero status of the loop becomes 1, which keeps 2 for input that cannot be used.
    return status == 0 ? 0 : 1;
}

} // namespace

bool demoSimulates(const DemoOptions& options) {
    return options.simulate.value_or(options.bundledSample);
}

int runDemo(int argc, char** argv, const DemoOptions& options) {
    std::string noDisplay;
    std::optional<QApplication> ownApp;
    // An application that already runs is used as it is. Otherwise the display must be chosen
    // first, since Qt reads QT_QPA_PLATFORM while the application is constructed.
    if (QCoreApplication::instance() == nullptr) {
        const auto request = chooseDisplay();
        noDisplay = request.windowless ? "QT_QPA_PLATFORM is " +
                                             qEnvironmentVariable("QT_QPA_PLATFORM").toStdString()
                                       : request.missing;
        ownApp.emplace(argc, argv);
        QApplication::setApplicationDisplayName(QStringLiteral("Rotavist"));
    }
    // The cast gives null for a plain QCoreApplication or QGuiApplication, neither of which can
    // carry widgets.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        std::cerr << "rotavist demo: the running application has no widgets\n";
        return 1;
    }
    // Only the finished application tells which platform it got: ending up windowless without
    // having asked for it means that the fallback was taken.
    if (noDisplay.empty() && isWindowless(QGuiApplication::platformName()))
        noDisplay = "the display could not be opened";
    // Only the bundled sample goes on without a display; for any other line the reason is written
    // as a journal entry and the command ends with 1.
    if (!noDisplay.empty() && !options.bundledSample) {
        platform::writeJournal(std::cerr, platform::Priority::Error,
                               "rotavist demo: no display can be opened: " + noDisplay);
        return 1;
    }
    return reportingBadInput("demo", [&] {
        const bool simulate = demoSimulates(options);
        const std::filesystem::path lineDir = options.line.lineDir;
        QtEventLoop loop;
        // A copy, because the options are const and the panel and report prefix are set for this
        // run only.
        platform::LineOptions line = options.line;
        line.use.panel = true;
        if (noDisplay.empty())
            line.reportPrefix = platform::journalPrefix(platform::Priority::Error);
        // Declared after the loop it refers to, so it is destroyed first.
        platform::LineHost host(std::move(line), loop);
        if (noDisplay.empty())
            return showWindow(*app, host, loop, options, simulate, lineDir);
        std::cout << "No display can be opened (" << noDisplay
                  << "); writing a snapshot instead.\n";
        // A name of its own: two demos at once, or another user's file of the same name, are
        // never written over.
        QTemporaryFile unique(QDir::tempPath() + QStringLiteral("/rotavist-demo-XXXXXX.png"));
        // The file has to outlive this object, as its path is printed for the user.
        unique.setAutoRemove(false);
        if (!unique.open())
            throw std::runtime_error("cannot make a file for the snapshot in " +
                                     QDir::tempPath().toStdString());
        // The real name exists only after open(), which replaces the X's in the template; the
        // handle is then closed so that the frame can be written by path.
        const std::filesystem::path out = unique.fileName().toStdString();
        unique.close();
        const int status = writeSnapshot(host, loop, {}, out, "png", "demo");
        if (status == 0)
            std::cout << "Snapshot: " << out.string() << "\n";
        return status;
    });
}

int runSnapshot(int argc, char** argv, const SnapshotOptions& options) {
    std::optional<QApplication> app;
    // The variable must be set before the application is constructed; with an application already
    // running, its platform is used unchanged.
    if (QCoreApplication::instance() == nullptr) {
        // A frame needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app.emplace(argc, argv);
    }
    return reportingBadInput("snapshot", [&] {
        // Refused before the control runs.
        const QByteArray format = imageFormatOf(options.out, options.format);
        // Image bytes would garble a terminal, so this becomes an invalid argument and thus status
        // 2.
        if (platform::isTerminal(options.out))
            throw std::invalid_argument("an image is binary: give --out FILE or redirect "
                                        "standard output");
        QtEventLoop loop;
        platform::LineHost host(options.line, loop);
        return writeSnapshot(host, loop, options.actions, options.out, format, "snapshot");
    });
}

} // namespace rotavist::qt
