// Cost of the Qt host: painting a full frame at 1280 on the offscreen platform, a shift key
// press travelling through the control, the sheets on disk and the event loop to the repainted
// frame with the new shift's figures, and a sheet the logger replaces to the painted frame
// showing its figure.
#include "latency_samples.h"
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/line/line_host.h"
#include "rotavist/qt/picture_cache.h"
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/rotavist_widget.h"
#include "rotavist/qt/scene_painter.h"
#include "support/temp_line.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace rotavist;

using bench::reportPercentiles;
using bench::wallSeconds;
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

// The widget, telling what the summary figure read when a paint last covered all of it: what
// the frame shows, not what the scene holds.
class SummaryWatchingWidget : public qt::RotavistWidget {
public:
    using qt::RotavistWidget::RotavistWidget;

    void watch(const platform::SceneLabel& summary, const QRect& bounds) {
        m_summary = &summary;
        m_bounds = bounds;
    }
    const std::string& paintedSummary() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent* event) override {
        qt::RotavistWidget::paintEvent(event);
        if (m_summary != nullptr && QRegion(m_bounds).subtracted(event->region()).isEmpty())
            m_painted = m_summary->caption();
    }

private:
    const platform::SceneLabel* m_summary = nullptr;
    QRect m_bounds;
    std::string m_painted;
};

// One control on the sample line, shown at 15 twips per pixel (1280 x 1024).
struct Session {
    DeployedLine line;
    qt::QtEventLoop loop;
    platform::LineHost host{platform::LineOptions{line.path(), {}}, loop};
    PaintCounter counter;
    SummaryWatchingWidget widget{host, qt::RotavistWidget::Options{15, false}};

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
// its new-data event arrives and repaints what changed. Goal: under 1.3 ms from the press to
// the repainted frame, median and 90th percentile (p50_us, p90_us).
void BM_ShiftKeyPressToRepaintedFrame(benchmark::State& state) {
    Session session;
    const auto* date =
        dynamic_cast<const platform::SceneLabel*>(session.host.scene().find("DatumAnzeige"));
    int key = Qt::Key_2;
    int paintsBefore = session.counter.paints;
    std::vector<double> samples;
    for (auto _ : state) {
        const double begin = wallSeconds();
        session.widget.pressKey(key);
        session.loop.runUntilIdle();
        samples.push_back(wallSeconds() - begin);
        key = key == Qt::Key_2 ? Qt::Key_3 : Qt::Key_2;
    }
    if (date == nullptr || date->caption().empty())
        state.SkipWithError("no shift date was shown");
    state.counters["paints_per_press"] =
        benchmark::Counter(static_cast<double>(session.counter.paints - paintsBefore),
                           benchmark::Counter::kAvgIterations);
    reportPercentiles(state, samples);
}
BENCHMARK(BM_ShiftKeyPressToRepaintedFrame)->Unit(benchmark::kMillisecond);

// What an operator waits for when the logger writes: from the rename of a new sheet over the
// shown shift's sheet to the painted frame showing its summary figure, through Qt's file
// watch and event loop, which sleeps until the kernel wakes it. Writing the new sheet is not
// timed. Goal: within one 60 Hz frame (16.7 ms) at the 90th percentile (p90_us; 148 us before
// pictures and paths were kept).
void BM_SheetRenameToPaintedFrame(benchmark::State& state) {
    Session session;
    const auto sheet = session.line.sheet("VRX1_1d");
    const auto temporary = sheet.parent_path() / ".VRX1_1d.csv.tmp";
    const std::string original = rotavist::testing::readFile(sheet);
    const std::string lastLine = ",,,Average speed /min,118.3";
    const auto at = original.find(lastLine);
    const auto& scene = session.host.scene();
    const auto* summary = dynamic_cast<const platform::SceneLabel*>(scene.find("DurchZahl"));
    if (at == std::string::npos || summary == nullptr || summary->caption() != "118.3") {
        state.SkipWithError("the sample sheet's summary figure is not shown");
        return;
    }
    qt::PictureCache pictures;
    qt::ScenePainter painter(pictures);
    painter.setTwipsPerPixel(session.widget.twipsPerPixel());
    session.widget.watch(*summary, painter.bounds(scene, *scene.findEntry("DurchZahl")));
    // Wakes the loop should a change never be painted, which ends the run as an error.
    bool tooLate = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] { tooLate = true; });
    std::vector<double> samples;
    long written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string figure = std::to_string(100 + ++written % 800);
        rotavist::testing::writeFile(temporary, original.substr(0, at) + ",,,Average speed /min," +
                                                    figure + "\r\n");
        deadline.start(2000);
        state.ResumeTiming();
        const double begin = wallSeconds();
        std::filesystem::rename(temporary, sheet);
        while (session.widget.paintedSummary() != figure && !tooLate)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        samples.push_back(wallSeconds() - begin);
        if (tooLate) {
            state.SkipWithError("a new figure was not painted within 2 s");
            break;
        }
    }
    reportPercentiles(state, samples);
}
BENCHMARK(BM_SheetRenameToPaintedFrame)->Unit(benchmark::kMicrosecond);

} // namespace
