// A RotavistWidget on a temporary copy of the sample line, shown on the offscreen platform at
// 15 twips per pixel (resolution class 1280: 1280 x 1024 pixels), with the sheets of the
// shifts a test needs written before the control starts.
#pragma once

#include "qt_test_support.h"
#include "rotavist/platform/line/line_host.h"
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/rotavist_widget.h"
#include "support/scene_parts.h"

#include "rotavist/platform/components/key_component.h"
#include "rotavist/platform/framework/component_host.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>

#include <memory>
#include <optional>

namespace rotavist::qt::testing {

// Collects the regions the widget paints and counts its paints.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

inline const QColor kCyan(0, 255, 255);        // FarbeWert, teal scheme
inline const QColor kTeal(0, 128, 128);        // FarbeHintergrund 0x808000
inline const QColor kTealPressed(0, 176, 176); // FarbeTasteUnten 0xB0B000
inline const QColor kDarkBlue(0, 0, 148);      // FarbeWert 0x940000, grey scheme
inline const QColor kGrey(170, 170, 170);      // FarbeHintergrund 0xAAAAAA
inline const QColor kLightGrey(220, 220, 220); // FarbeTasteUnten 0xDCDCDC

// Pixel rows and columns of the layout at 1280 (design twips ÷ 15).
inline constexpr int kBarLeft = 549;  // 8230
inline constexpr int kBarRow1Y = 340; // rows 4905..5340 twips: pixels 327..355
inline constexpr int kKeyTop = 163;

// Left edge of shift key k: key 1 at 649, each further key 44 pixels to the left.
inline int keyLeft(int k) {
    return 649 - 44 * (k - 1);
}

class RotavistWidgetFixture : public ::testing::Test {
protected:
    // First, so the loop's watcher and the widgets find it.
    QApplication& app = application();

    void writeShift(int shift, const std::vector<std::string>& durations,
                    const std::string& date = "2026-12-22") {
        writeFile(line.sheet("VRX1_" + std::to_string(shift) + "d"),
                  productionSheet(date, durations));
    }

    void start(std::vector<std::pair<std::string, Value>> variables = {}) {
        host.emplace(platform::LineOptions{line.path(), std::move(variables)}, loop);
        RotavistWidget::Options options;
        options.twipsPerPixel = 15;
        widget = std::make_unique<RotavistWidget>(*host, options);
        widget->installEventFilter(&recorder);
        widget->show();
        settle();
    }

    void settle() { loop.runUntilIdle(); }

    // What the widget has painted into its window, not a fresh rendering.
    QImage painted() const {
        return widget->screen()
            ->grabWindow(widget->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    void click(const QPoint& point) {
        QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget.get(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, widget->mapToGlobal(point),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget.get(), &release);
    }

    std::vector<int> pressedKeys() { return rotavist::testing::pressedKeys(host->scene()); }

    TempLine line;
    QtEventLoop loop;
    std::optional<platform::LineHost> host;
    PaintRecorder recorder;
    std::unique_ptr<RotavistWidget> widget;
};

} // namespace rotavist::qt::testing
