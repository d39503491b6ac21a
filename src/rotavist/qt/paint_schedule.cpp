#include "rotavist/qt/paint_schedule.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace rotavist::qt {

namespace {
constexpr double kFallbackRefreshHz = 60;
}

PaintSchedule::PaintSchedule(QWidget& widget, platform::EventLoop& loop)
    : m_widget(widget), m_loop(loop) {
    m_nextFrame.setSingleShot(true);
    m_nextFrame.setTimerType(Qt::PreciseTimer);
    connect(&m_nextFrame, &QTimer::timeout, this, &PaintSchedule::paintAtFrame);
}

PaintSchedule::~PaintSchedule() {
    if (m_nextFrame.isActive())
        m_loop.expectedWorkDone();
}

std::chrono::nanoseconds PaintSchedule::frameInterval() const {
    const QScreen* screen = m_widget.screen();
    const double hz = screen != nullptr && screen->refreshRate() >= 1 ? screen->refreshRate()
                                                                      : kFallbackRefreshHz;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / hz));
}

void PaintSchedule::request(const QRegion& region) {
    m_waiting += region;
    if (m_nextFrame.isActive() || m_paintQueued)
        return;
    const auto frame = frameInterval();
    const auto since = std::chrono::nanoseconds(m_sincePaint.isValid() ? m_sincePaint.nsecsElapsed()
                                                                       : frame.count());
    if (since >= frame) {
        paintAfterDispatch();
        return;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(frame - since);
    m_nextFrame.start(std::max(left, std::chrono::milliseconds(1)));
    m_loop.expectWork();
}

void PaintSchedule::paintAfterDispatch() {
    // Asked by Qt's own events (input, resizing), Qt gathers and paints it; once it has been
    // asked, what the loop's callbacks change before that paint joins it (a key press and the
    // events of the sheet it opens are one paint).
    if (!m_loop.dispatching() || m_updatePending) {
        m_widget.update(m_waiting);
        m_waiting = QRegion();
        m_updatePending = true;
        return;
    }
    // Painted in the round of the change, yet only once the loop's callback (the control's
    // event) has returned, so that no half of a change is painted.
    m_paintQueued = true;
    m_loop.afterDispatch([this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.expired())
            return;
        m_paintQueued = false;
        paintWaiting();
    });
}

void PaintSchedule::paintWaiting() {
    const QRegion waiting = std::exchange(m_waiting, QRegion());
    m_widget.repaint(waiting);
}

void PaintSchedule::paintAtFrame() {
    paintWaiting();
    m_loop.expectedWorkDone();
}

} // namespace rotavist::qt
