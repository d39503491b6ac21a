/*
 * Builds a widget on the host with the line's twips per pixel, shows it off screen, replays the
 * actions in order and paints the result. The loop settles before showing, after showing and after
 * each action, so an action meets the state its predecessor left behind.
 */
#include "rotavist/qt/snapshot.h"

#include "rotavist/qt/rotavist_widget.h"

#include <iostream>

namespace rotavist::qt {

QImage snapshotFrame(platform::LineHost& host, QtEventLoop& loop,
                     const std::vector<platform::OperatorAction>& actions) {
    RotavistWidget::Options options;
    options.twipsPerPixel = host.platform().settings().twipsPerPixel;
    options.modalMessages = false;
    RotavistWidget widget(host, options);
    // Connected before the loop first runs, so messages raised during that run are printed too.
    QObject::connect(&widget, &RotavistWidget::messageShown, [](const QString& text) {
        std::cerr << "rotavist: message: " << text.toStdString() << "\n";
    });
    // Never on screen, but shown as a window shows it, so the control's showing runs.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    loop.runUntilIdle();
    widget.show();
    loop.runUntilIdle();
    for (const auto& action : actions) {
        host.perform(action);
        loop.runUntilIdle();
    }
    if (widget.controlPixelSize().isEmpty())
        return QImage();
    return widget.renderFrame();
}

} // namespace rotavist::qt
