// The control's messages drawn for a finger: over the dimmed panel, in the order they arise,
// holding the control until confirmed by a large OK key, Enter or Esc; nothing else reaches
// the panel meanwhile.
#include "rotavist_widget_fixture.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace rotavist::qt::testing {
namespace {

class MessageBoxTest : public RotavistWidgetFixture {
protected:
    void SetUp() override {
        writeShift(1, {"01:00:00"});
        start();
        QObject::connect(widget.get(), &RotavistWidget::messageShown,
                         [this](const QString& text) { confirmed.push_back(text.toStdString()); });
    }
    // The operator's turn, while the control waits inside messageBox.
    void whileShown(std::function<void()> act) {
        QTimer::singleShot(20, widget.get(), [act] { act(); });
    }
    std::vector<std::string> confirmed;
};

TEST_F(MessageBoxTest, IsDrawnOverTheDimmedPanelWithAKeyForAFinger) {
    const QImage before = widget->renderFrame();
    bool waited = false;
    whileShown([&] {
        const MessageLayout layout = widget->shownMessageLayout();
        ASSERT_FALSE(layout.panel.isEmpty());
        const PickerLayout picker =
            pickerLayout(QRect(0, 0, 800, 800), pickerRowHeight(1280, widget->twipsPerPixel()));
        EXPECT_GE(layout.ok.height(), picker.ok.height());
        EXPECT_GE(layout.ok.width(), picker.ok.width());
        const QImage frame = widget->renderFrame();
        const QPoint outside(5, 300);
        EXPECT_LT(pixel(frame, outside.x(), outside.y()).lightness(),
                  pixel(before, outside.x(), outside.y()).lightness())
            << "the panel behind is dimmed";
        EXPECT_EQ(pixel(frame, layout.panel.center().x(), layout.text.top() + 1),
                  QColor(0xEC, 0xEE, 0xF1))
            << "the box's face, as the shift selection's";
        click(QPoint(5, 300)); // outside the key: nothing
        widget->pressKey(Qt::Key_3);
        EXPECT_TRUE(confirmed.empty());
        waited = true;
        click(layout.ok.center());
    });
    host->platform().messageBox("Picture 'x' can not be loaded !");
    EXPECT_TRUE(waited) << "the control waited for the operator";
    EXPECT_EQ(confirmed, std::vector<std::string>{"Picture 'x' can not be loaded !"});
    EXPECT_EQ(pressedKeys(), std::vector<int>{1}) << "the key press did not reach the panel";
    EXPECT_TRUE(widget->shownMessageLayout().panel.isEmpty());
}

TEST_F(MessageBoxTest, MessagesAreConfirmedInTheOrderTheyArise) {
    whileShown([&] {
        // A second message while the first waits: drawn after it.
        whileShown([&] {
            widget->pressKey(Qt::Key_Return);
            whileShown([&] { widget->pressKey(Qt::Key_Escape); });
        });
        host->platform().messageBox("second");
    });
    host->platform().messageBox("first");
    EXPECT_EQ(confirmed, (std::vector<std::string>{"first", "second"}));
}

} // namespace
} // namespace rotavist::qt::testing
