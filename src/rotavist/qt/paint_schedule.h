// When the widget paints what the scene changed: at once when its last paint lies a display
// frame back (once the loop's callback that changed it has returned), otherwise at the next
// frame, with every change in between gathered into that one paint. A display shows at most
// one frame per refresh, so painting more often is work nobody sees; a storm of sheet changes
// then costs one paint a frame, and the last change is always painted.
#pragma once

#include "rotavist/platform/events/event_loop.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRegion>
#include <QTimer>

#include <chrono>
#include <memory>

class QWidget;

namespace rotavist::qt {

class PaintSchedule : public QObject {
public:
    // The widget and the loop must outlive the schedule. A paint that waits for its frame is
    // work the loop expects, so running it until idle paints it; at its frame it is painted
    // at once rather than posted, so that nothing is left pending once the wait is over.
    PaintSchedule(QWidget& widget, platform::EventLoop& loop);
    ~PaintSchedule() override;
    PaintSchedule(const PaintSchedule&) = delete;
    PaintSchedule& operator=(const PaintSchedule&) = delete;

    // The region (widget pixels) must be painted again.
    void request(const QRegion& region);
    // The widget has just painted (its paint event).
    void painted() {
        m_sincePaint.start();
        m_updatePending = false;
    }

    // The time between two frames of the widget's screen (60 Hz without a screen).
    std::chrono::nanoseconds frameInterval() const;

private:
    void paintAfterDispatch();
    void paintWaiting();
    void paintAtFrame();

    QWidget& m_widget;
    platform::EventLoop& m_loop;
    QElapsedTimer m_sincePaint;
    QRegion m_waiting;
    QTimer m_nextFrame;
    bool m_paintQueued = false;   // after the loop's current callback
    bool m_updatePending = false; // given to Qt's update(), not painted yet
    // Held for the paint queued on the loop, which does nothing once the schedule is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace rotavist::qt
