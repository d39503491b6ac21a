// Cost of the Qt host: painting a full frame at 1280 on the offscreen platform, and a shift
// key press travelling through the control, the sheets on disk and the event loop to the
// repainted frame with the new shift's figures.
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/line/line_host.h"
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/rotavist_widget.h"
#include "support/temp_line.h"

#include <QEvent>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

using namespace rotavist;

using rotavist::testing::DeployedLine;

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// One control on the sample line, shown at 15 twips per pixel (1280 x 1024).
struct Session {
    DeployedLine line;
    qt::QtEventLoop loop;
    platform::LineHost host{platform::LineOptions{line.path(), {}}, loop};
    PaintCounter counter;
    qt::RotavistWidget widget{host, qt::RotavistWidget::Options{15, false}};

    Session() {
        widget.installEventFilter(&counter);
        widget.show();
        loop.runUntilIdle();
        if (widget.size() != QSize(1280, 1024))
            throw std::runtime_error("the control is not at 1280 x 1024");
    }
};

void BM_PaintFullFrameToImage(benchmark::State& state) {
    Session session;
    QImage frame(1280, 1024, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        session.widget.paintFrame(painter, frame.rect());
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PaintFullFrameToImage)->Unit(benchmark::kMillisecond);

// The widget's own paint event into the offscreen window's backing store.
void BM_RepaintWholeWidget(benchmark::State& state) {
    Session session;
    for (auto _ : state)
        session.widget.repaint();
}
BENCHMARK(BM_RepaintWholeWidget)->Unit(benchmark::kMillisecond);

// Key 2 and key 3 in turn: each press changes shift, opens the new shift's sheet, reads it when
// its new-data event arrives and repaints what changed.
void BM_ShiftKeyPressToRepaintedFrame(benchmark::State& state) {
    Session session;
    const auto* date =
        dynamic_cast<const platform::SceneLabel*>(session.host.scene().find("DatumAnzeige"));
    int key = Qt::Key_2;
    int paintsBefore = session.counter.paints;
    for (auto _ : state) {
        session.widget.pressKey(key);
        session.loop.runUntilIdle();
        key = key == Qt::Key_2 ? Qt::Key_3 : Qt::Key_2;
    }
    if (date == nullptr || date->caption().empty())
        state.SkipWithError("no shift date was shown");
    state.counters["paints_per_press"] =
        benchmark::Counter(static_cast<double>(session.counter.paints - paintsBefore),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShiftKeyPressToRepaintedFrame)->Unit(benchmark::kMillisecond);

} // namespace
