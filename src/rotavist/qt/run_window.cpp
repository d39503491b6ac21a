/*
 * Runs one line's control in a window and returns an exit status when the application's loop ends.
 * runLine makes sure of a QApplication, creating one only if none exists, picks the screen and
 * hands over to showLine, whose line errors and invalid arguments it turns into a journal entry
 * and the bad-input status. showLine sets up the event loop, the host and the widget in that
 * order, ties the exit key and signals to quitting, and shows the window. The window must go
 * before the host, because the control still uses the host in its tear-down.
 */
#include "rotavist/qt/run_window.h"

#include "rotavist/core/control/footer_keys.h"
#include "rotavist/platform/line/line_platform.h"
#include "rotavist/qt/display.h"
#include "rotavist/qt/fit_view.h"
#include "rotavist/qt/journal_log.h"
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/quit_on_signal.h"
#include "rotavist/qt/report_key.h"
#include "rotavist/qt/rotavist_widget.h"
#include "rotavist/qt/snapshot.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace rotavist::qt {

namespace {

void fail(platform::Priority priority, const std::string& text) {
    platform::writeJournal(std::cerr, priority, "rotavist run: " + text);
}

// The window's size when not full screen: the frame's own, shrunk to fit the screen.
QSize windowSize(const QSize& frame, const QScreen& screen) {
    // boundedTo limits width and height separately, and scaled then restores the proportions: a
    // 1600 × 1200 frame on 1280 × 1024 free pixels becomes 1280 × 960. A frame that fits keeps its
    // size.
    return frame.scaled(frame.boundedTo(screen.availableGeometry().size()), Qt::KeepAspectRatio);
}

// The declaration order matters: locals are destroyed in reverse, so even when an exception leaves
// this function the window goes before the journal, the host and the loop.
int showLine(QApplication& app, QScreen& screen, const RunOptions& options) {
    QtEventLoop loop;
    platform::LineOptions line = options.line;
    line.use.panel = true;
    line.reportPrefix = platform::journalPrefix(platform::Priority::Error);
    platform::LineHost host(std::move(line), loop);
    RotavistWidget::Options widgetOptions;
    // With a screenshot requested, messages are answered at once, as a modal box would wait for an
    // operator's confirmation and hold up the picture.
    widgetOptions.modalMessages = options.screenshot.empty();
    auto* control = new RotavistWidget(host, widgetOptions);
    const ReportKey* reportKey = nullptr;
    if (options.reportKey != 0)
        reportKey = new ReportKey(*control, options.reportKey); // owned by the widget
    JournalLog journal(*control, std::cerr);
    auto window = std::make_unique<FitView>(control);
    window->setWindowTitle(QStringLiteral("Rotavist"));
    // Quitting only makes app.exec return, so the tear-down at the end of showLine still runs.
    QObject::connect(control, &RotavistWidget::footerKeyPressed, &app, [&app](qint16 number) {
        if (footer::keyOfNumber(number) == footer::kExitKey)
            app.quit();
    });
    QuitOnSignal stop;
    QObject::connect(&stop, &QuitOnSignal::signalled, &app, [&app](int signal) {
        platform::writeJournal(std::cerr, platform::Priority::Info,
                               "rotavist run: ending on signal " + std::to_string(signal));
        app.quit();
    });
    platform::writeJournal(std::cerr, platform::Priority::Info,
                           "rotavist run: showing line " + host.lineDir().string() + " on screen " +
                               std::to_string(QGuiApplication::screens().indexOf(&screen)));
    // Over every window of the application, message boxes included.
    if (options.hideCursor)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    window->setScreen(&screen);
    if (options.fullscreen) {
        // The geometry places the window on the chosen screen before it goes full screen.
        window->setGeometry(screen.geometry());
        window->showFullScreen();
    } else {
        const QRect room = screen.availableGeometry();
        const QSize size = windowSize(control->controlPixelSize(), screen);
        // Centred in the free area: a 1280 × 960 window in 1280 × 1024 moves down by (1024 - 960)
        // / 2 = 32 pixels.
        window->setGeometry(QRect(room.topLeft(), size)
                                .translated((room.width() - size.width()) / 2,
                                            (room.height() - size.height()) / 2));
        window->show();
    }

    int status = 0;
    if (reportKey != nullptr) {
        loop.runUntilIdle(); // the control's first showing, which sets up its footer
        if (const std::string why = reportKey->unavailable(); !why.empty()) {
            fail(platform::Priority::Error,
                 "--report-key " + std::to_string(options.reportKey) + ": " + why);
            window.reset();
            return kRunBadInput;
        }
    }
    // The timer fires only once app.exec runs, where app.quit takes effect; called earlier it
    // would not end the loop. The references the lambda captures stay valid, since showLine is
    // still waiting in exec. A failed write quits too, with its own status.
    if (!options.screenshot.empty()) {
        // After the control's showing and the data it asked for: what the operator first sees.
        QTimer::singleShot(0, &app, [&] {
            loop.runUntilIdle();
            try {
                writeFrame(window->grab().toImage(), options.screenshot, "png");
            } catch (const std::runtime_error& e) {
                fail(platform::Priority::Error, e.what());
                status = kRunBadInput;
            }
            app.quit();
        });
    }
    const int loopStatus = app.exec();
    window.reset(); // the control's tear-down, while the host still lives
    if (options.hideCursor)
        QGuiApplication::restoreOverrideCursor();
    // A status set by the screenshot takes precedence over the loop's own result.
    if (status == 0 && loopStatus != 0)
        status = kRunFailed;
    platform::writeJournal(std::cerr, platform::Priority::Info, "rotavist run: ended");
    return status;
}

} // namespace

int runLine(int argc, char** argv, const RunOptions& options) {
    std::optional<QApplication> ownApp;
    DisplayRequest request;
    // The display is checked before the QApplication is created, because Qt ends the process
    // itself when it cannot start its platform plugin, and no error could be reported here.
    if (QCoreApplication::instance() == nullptr) {
        request = chooseDisplay();
        if (!request.missing.empty()) {
            fail(platform::Priority::Error, "no display can be opened: " + request.missing);
            return kRunFailed;
        }
        // QApplication keeps a reference to argc. The parameter outlives the local ownApp, so the
        // reference stays good.
        ownApp.emplace(argc, argv);
        QApplication::setApplicationDisplayName(QStringLiteral("Rotavist"));
    }
    // An application that already exists may be one without widgets; the cast then gives null.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        fail(platform::Priority::Error, "the running application has no widgets");
        return kRunFailed;
    }
    if (const auto failure = ownApp ? displayFailure(request) : std::string(); !failure.empty()) {
        fail(platform::Priority::Error, "no display can be opened: " + failure);
        return kRunFailed;
    }
    const auto screens = QGuiApplication::screens();
    QScreen* screen = QGuiApplication::primaryScreen();
    // A negative number keeps the primary screen. With 2 screens, 0 and 1 are accepted and 2 is
    // refused.
    if (options.screen >= 0) {
        if (options.screen >= screens.size()) {
            fail(platform::Priority::Error,
                 "--screen " + std::to_string(options.screen) + ": there " +
                     (screens.size() == 1 ? "is 1 screen"
                                          : "are " + std::to_string(screens.size()) + " screens") +
                     ", numbered from 0");
            return kRunBadInput;
        }
        screen = screens[options.screen];
    }
    if (screen == nullptr) {
        fail(platform::Priority::Error, "no display can be opened: Qt reports no screen");
        return kRunFailed;
    }
    // Both handlers fall through to the bad-input status below; other exception types leave
    // runLine.
    try {
        return showLine(*app, *screen, options);
    } catch (const platform::LineError& e) {
        fail(platform::Priority::Error, e.what());
    } catch (const std::invalid_argument& e) {
        fail(platform::Priority::Error, e.what());
    }
    return kRunBadInput;
}

} // namespace rotavist::qt
