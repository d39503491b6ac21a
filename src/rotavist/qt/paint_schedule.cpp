#include "rotavist/qt/paint_schedule.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace rotavist::qt {

namespace {
constexpr double kFallbackRefreshHz = 60;
}

PaintSchedule::PaintSchedule(QWidget& widget, platform::EventLoop& loop)
    : m_widget(widget), m_loop(loop) {
    m_nextFrame.setSingleShot(true);
    m_nextFrame.setTimerType(Qt::PreciseTimer);
    connect(&m_nextFrame, &QTimer::timeout, this, &PaintSchedule::paintWaiting);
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
    if (m_nextFrame.isActive()) {
        m_waiting += region;
        return;
    }
    const auto frame = frameInterval();
    const auto since = std::chrono::nanoseconds(m_sincePaint.isValid() ? m_sincePaint.nsecsElapsed()
                                                                       : frame.count());
    if (since >= frame) {
        m_widget.update(region);
        return;
    }
    m_waiting = region;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(frame - since);
    m_nextFrame.start(std::max(left, std::chrono::milliseconds(1)));
    m_loop.expectWork();
}

void PaintSchedule::paintWaiting() {
    m_widget.repaint(m_waiting);
    m_waiting = QRegion();
    m_loop.expectedWorkDone();
}

} // namespace rotavist::qt
