// Cost of the Qt host: painting a full frame at 1280 on the offscreen platform, a shift key
// press travelling through the control, the sheets on disk and the event loop to the repainted
// frame with the new shift's figures, and a sheet the logger replaces to the painted frame
// showing its figure.
#include "floors.h"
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
#include <QEventLoop>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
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

// The same small repaint, the summary figure's label, back to back and after a quiet spell of
// 1 or 17 ms: what the caches the last paint left behind are worth. Past a few milliseconds of
// sleep the panel's thread comes back to caches other work (or the machine's idle state) has
// taken, and the paint costs what refilling them costs; a change after a logger's quiet pays
// that on every step (p50_us).
void BM_LabelRepaintAfterQuiet(benchmark::State& state) {
    Session session;
    qt::PictureCache pictures;
    qt::ScenePainter painter(pictures);
    painter.setTwipsPerPixel(session.widget.twipsPerPixel());
    const auto& scene = session.host.scene();
    const QRect label = painter.bounds(scene, *scene.findEntry("DurchZahl"));
    const std::chrono::milliseconds quiet(state.range(0));
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(quiet);
        state.ResumeTiming();
        const double begin = wallSeconds();
        session.widget.repaint(label);
        samples.push_back(wallSeconds() - begin);
    }
    reportPercentiles(state, samples);
}
BENCHMARK(BM_LabelRepaintAfterQuiet)
    ->ArgName("quiet_ms")
    ->Arg(0)
    ->Arg(1)
    ->Arg(17)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// Lets the event loop run for a while: the next change then starts a display frame after the
// last paint, as an operator's or a logger's changes do, and is painted at once.
void runEventsFor(std::chrono::milliseconds duration) {
    QEventLoop events;
    QTimer::singleShot(duration, &events, &QEventLoop::quit);
    events.exec();
}

// Key 2 and key 3 in turn: each press changes shift, opens the new shift's sheet, reads it when
// its new-data event arrives and repaints what changed. Goal: under 1.3 ms from the press to
// the repainted frame, median and 90th percentile (p50_us, p90_us). Its floor is a stat of a
// shift's sheet.
void BM_ShiftKeyPressToRepaintedFrame(benchmark::State& state) {
    Session session;
    const auto* date =
        dynamic_cast<const platform::SceneLabel*>(session.host.scene().find("DatumAnzeige"));
    int key = Qt::Key_2;
    int paintsBefore = session.counter.paints;
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        runEventsFor(std::chrono::milliseconds(17));
        state.ResumeTiming();
        const double begin = wallSeconds();
        session.widget.pressKey(key);
        session.loop.runUntilIdle();
        samples.push_back(wallSeconds() - begin);
        key = key == Qt::Key_2 ? Qt::Key_3 : Qt::Key_2;
    }
    if (date == nullptr || date->caption().empty())
        state.SkipWithError("no shift date was shown");
    bench::reportFloor(state, bench::median(samples),
                       bench::statFloor(session.line.sheet("VRX1_2d")));
    state.counters["paints_per_press"] =
        benchmark::Counter(static_cast<double>(session.counter.paints - paintsBefore),
                           benchmark::Counter::kAvgIterations);
    reportPercentiles(state, samples);
}
BENCHMARK(BM_ShiftKeyPressToRepaintedFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

// The sample's current sheet with another summary figure, and the figure.
struct SummarySheets {
    explicit SummarySheets(const std::filesystem::path& sheet)
        : original(rotavist::testing::readFile(sheet)), at(original.find(kLastLine)) {}
    bool usable() const { return at != std::string::npos; }
    std::string withFigure(const std::string& figure) const {
        return original.substr(0, at) + ",,,Average speed /min," + figure + "\r\n";
    }
    static constexpr const char* kLastLine = ",,,Average speed /min,118.3";
    std::string original;
    std::size_t at;
};

// Has the widget tell when the summary figure's area is painted.
void watchSummary(Session& session, const platform::SceneLabel& summary) {
    qt::PictureCache pictures;
    qt::ScenePainter painter(pictures);
    painter.setTwipsPerPixel(session.widget.twipsPerPixel());
    const auto& scene = session.host.scene();
    session.widget.watch(summary, painter.bounds(scene, *scene.findEntry("DurchZahl")));
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The logger, a process of its own: renames the new sheet over the shown one when told, after a
// quiet spell, so that the panel's loop sleeps until the kernel wakes it and the rename's own
// cost stays with the logger, as it does on a line.
class Logger {
public:
    Logger(std::filesystem::path temporary, std::filesystem::path sheet)
        : m_temporary(std::move(temporary)), m_sheet(std::move(sheet)),
          m_thread([this] { run(); }) {}
    ~Logger() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Returns at once; the rename follows the pause.
    void renameAfter(std::chrono::microseconds pause) {
        {
            std::lock_guard lock(m_mutex);
            m_pause = pause;
            m_asked = true;
        }
        m_wake.notify_one();
    }
    // When the last rename began (wall seconds).
    double renameBegan() const { return m_began.load(); }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_asked || m_stopping; });
            if (m_stopping)
                return;
            m_asked = false;
            const auto pause = m_pause;
            lock.unlock();
            std::this_thread::sleep_for(pause);
            m_began = wallSeconds();
            std::filesystem::rename(m_temporary, m_sheet);
            lock.lock();
        }
    }

    std::filesystem::path m_temporary;
    std::filesystem::path m_sheet;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::chrono::microseconds m_pause{0};
    bool m_asked = false;
    bool m_stopping = false;
    std::atomic<double> m_began{0};
    std::thread m_thread;
};

// What an operator waits for when the logger writes: from the rename of a new sheet over the
// shown shift's sheet to the painted frame showing its summary figure, through the panel's file
// watch and event loop, which sleeps until the kernel wakes it. Each rename comes a display
// frame after the last paint, so it is painted at once. Writing the new sheet is not timed,
// and the rename is the logger's thread's. Goal: within one 60 Hz frame (16.7 ms) at the 90th
// percentile (p90_us), and within twice its floor, a rename after the same quiet spell waking a
// thread blocked on inotify, sampled before and after the iterations (floor_us, x_floor of the
// medians). panel_cpu_us is the panel's thread's CPU per change, with its wake for the write of
// the new sheet beside the shown one.
void BM_SheetRenameToPaintedFrame(benchmark::State& state) {
    constexpr auto kQuiet = std::chrono::microseconds(17'000);
    Session session;
    const auto sheet = session.line.sheet("VRX1_1d");
    const auto temporary = sheet.parent_path() / ".VRX1_1d.csv.tmp";
    const SummarySheets sheets(sheet);
    const auto& scene = session.host.scene();
    const auto* summary = dynamic_cast<const platform::SceneLabel*>(scene.find("DurchZahl"));
    if (!sheets.usable() || summary == nullptr || summary->caption() != "118.3") {
        state.SkipWithError("the sample sheet's summary figure is not shown");
        return;
    }
    watchSummary(session, *summary);
    // Wakes the loop should a change never be painted, which ends the run as an error.
    bool tooLate = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] { tooLate = true; });
    std::vector<double> samples;
    std::vector<double> floors;
    bench::sampleInotifyWake(floors, 51, kQuiet);
    Logger logger(temporary, sheet);
    double panelCpu = 0;
    long written = 0;
    for (auto _ : state) {
        const std::string figure = std::to_string(100 + ++written % 800);
        rotavist::testing::writeFile(temporary, sheets.withFigure(figure));
        deadline.start(2000);
        logger.renameAfter(kQuiet);
        const double cpuBefore = threadCpuSeconds();
        while (session.widget.paintedSummary() != figure && !tooLate)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        panelCpu += threadCpuSeconds() - cpuBefore;
        if (tooLate) {
            state.SkipWithError("a new figure was not painted within 2 s");
            return;
        }
        samples.push_back(wallSeconds() - logger.renameBegan());
        state.SetIterationTime(samples.back());
    }
    bench::sampleInotifyWake(floors, 51, kQuiet);
    bench::reportFloor(state, bench::median(samples), bench::median(floors));
    state.counters["panel_cpu_us"] = panelCpu / static_cast<double>(samples.size()) * 1e6;
    reportPercentiles(state, samples);
}
BENCHMARK(BM_SheetRenameToPaintedFrame)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

double processCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A logger gone wild: the shown sheet replaced 200 times a second for 2 s, by a thread whose
// own CPU time is not counted. The time is the panel's CPU per second of the storm (goal:
// under 60 ms); paints_per_s shows the paints coalesced to at most one a display frame, and the
// run fails unless the last figure written is the one painted.
void BM_RenameStormCpuPerSecond(benchmark::State& state) {
    constexpr int kRenamesPerSecond = 200;
    constexpr auto kStorm = std::chrono::seconds(2);
    Session session;
    const auto sheet = session.line.sheet("VRX1_1d");
    const auto temporary = sheet.parent_path() / ".VRX1_1d.csv.tmp";
    const SummarySheets sheets(sheet);
    const auto& scene = session.host.scene();
    const auto* summary = dynamic_cast<const platform::SceneLabel*>(scene.find("DurchZahl"));
    if (!sheets.usable() || summary == nullptr) {
        state.SkipWithError("the sample sheet's summary figure is not shown");
        return;
    }
    watchSummary(session, *summary);
    const int count = kRenamesPerSecond * static_cast<int>(kStorm.count());
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(sheets.withFigure(std::to_string(200 + i)));
    const std::string last = std::to_string(200 + count - 1);
    for (auto _ : state) {
        const int paintsBefore = session.counter.paints;
        std::atomic<bool> done{false};
        double writerCpu = 0;
        const double cpuBefore = processCpuSeconds();
        const double begin = wallSeconds();
        bool tooLate = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&] { tooLate = true; });
        deadline.start(10'000);
        QObject wakeUp; // the writer's last word wakes the sleeping loop
        std::thread writer([&] {
            const double writerBegin = threadCpuSeconds();
            auto next = std::chrono::steady_clock::now();
            for (const auto& text : texts) {
                rotavist::testing::writeFile(temporary, text);
                std::filesystem::rename(temporary, sheet);
                next += std::chrono::microseconds(1'000'000 / kRenamesPerSecond);
                std::this_thread::sleep_until(next);
            }
            writerCpu = threadCpuSeconds() - writerBegin;
            done = true;
            QMetaObject::invokeMethod(
                &wakeUp, [] {}, Qt::QueuedConnection);
        });
        while (!(done && session.widget.paintedSummary() == last) && !tooLate)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        writer.join();
        const double seconds = wallSeconds() - begin;
        const double cpu = processCpuSeconds() - cpuBefore - writerCpu;
        if (session.widget.paintedSummary() != last) {
            state.SkipWithError("the last figure written was not painted");
            return;
        }
        state.SetIterationTime(cpu / seconds);
        state.counters["paints_per_s"] =
            static_cast<double>(session.counter.paints - paintsBefore) / seconds;
    }
}
BENCHMARK(BM_RenameStormCpuPerSecond)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
