/*
 * Checks that a view showing the control scaled to the window leaves the control at its own pixel
 * size and translates window positions back to control pixels. The tests write their shift sheets
 * first, then startInView() builds host, control and view and lets the events settle. Positions
 * are checked through toControl() and by mouse events sent to the viewport.
 */
#include "rotavist/qt/fit_view.h"
#include "rotavist_widget_fixture.h"

namespace rotavist::qt::testing {
namespace {

class FitViewTest : public RotavistWidgetFixture {
protected:
    void startInView(const QSize& windowSize) {
        host.emplace(platform::LineOptions{line.path(), {}}, loop);
        RotavistWidget::Options options;
        options.twipsPerPixel = 15;
        auto* control = new RotavistWidget(*host, options);
        view = std::make_unique<FitView>(control);
        view->resize(windowSize);
        view->show();
        settle();
    }
    void clickView(const QPoint& point) {
        QMouseEvent press(QEvent::MouseButtonPress, point, view->viewport()->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, view->viewport()->mapToGlobal(point),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &release);
    }

    // Declared in the derived class, so it is destroyed before the fixture's host, on which its
    // control was built.
    std::unique_ptr<FitView> view;
};

TEST_F(FitViewTest, ControlKeepsItsSizeInAnyWindow) {
    writeShift(1, {"01:00:00"});
    startInView(QSize(640, 400));
    EXPECT_EQ(view->control().size(), QSize(1280, 1024));
    view->resize(1000, 1000);
    settle();
    EXPECT_EQ(view->control().size(), QSize(1280, 1024));
    // 1280 pixels at 15 twips each make 19200.
    EXPECT_EQ(host->scene().surface().width(), 19200.0f);
}

TEST_F(FitViewTest, PressesMapBackToTheControlsPixels) {
    writeShift(1, {"01:00:00"});
    writeShift(3, {"02:00:00"});
    // Half the control's size: every control pixel is half a window pixel.
    startInView(QSize(640, 512));
    const QPointF mapped = view->toControl(QPoint(320, 256));
    EXPECT_NEAR(mapped.x(), 640, 2);
    EXPECT_NEAR(mapped.y(), 512, 2);

    // Control pixels, halved because the view shows 1280 x 1024 in 640 x 512.
    clickView(QPoint((keyLeft(3) + 21) / 2, (kKeyTop + 22) / 2));
    EXPECT_EQ(pressedKeys(), std::vector<int>{3});
}

TEST_F(FitViewTest, WiderWindowKeepsTheAspectRatio) {
    writeShift(1, {"01:00:00"});
    // The height limits the scale to 512 / 1024 = 0.5, which leaves (1280 - 640) / 2 = 320 pixels
    // on either side, so x 320 maps to 0 and x 960 to 1280.
    startInView(QSize(1280, 512)); // frame 640 x 512, centred
    const QPointF left = view->toControl(QPoint(320, 0));
    const QPointF right = view->toControl(QPoint(960, 512));
    EXPECT_NEAR(left.x(), 0, 2);
    EXPECT_NEAR(right.x(), 1280, 2);
    EXPECT_NEAR(right.y(), 1024, 2);
}

} // namespace
} // namespace rotavist::qt::testing
