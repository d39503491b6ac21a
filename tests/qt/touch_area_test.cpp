// Shift keys a finger can hit: at 800 pixels a key too small takes presses in the free space
// around it up to the minimum, the nearer key winning between two; and a caption alone sits in
// its key's middle at every width.
#include "rotavist_widget_fixture.h"

#include "rotavist/qt/component_geometry.h"

#include <gtest/gtest.h>

namespace rotavist::qt::testing {
namespace {

TEST(TouchArea, GrowsASmallKeyIntoTheSpaceAroundItTheNearerKeyWinning) {
    // Two keys 26 x 27 pixels with a gap of 2 pixels, as at 800, and a large one far off.
    const std::vector<QRect> keys{QRect(100, 100, 26, 27), QRect(128, 100, 26, 27),
                                  QRect(300, 100, 60, 60)};
    struct Row {
        const char* name;
        QPoint point;
        int key;
    };
    const Row rows[] = {
        {"inside", {110, 110}, 0},
        {"in the gap, nearer the first", {126, 110}, 0},
        {"in the gap, nearer the second", {127, 110}, 1},
        {"just above", {110, 97}, 0},
        {"just below", {140, 130}, 1},
        {"left of the first, within the minimum", {97, 110}, 0},
        {"beyond the minimum", {110, 92}, -1},
        {"beside a key large enough", {298, 120}, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(touchedKey(keys, row.point), row.key) << row.name;

    EXPECT_EQ(touchArea(keys[0]).height(), kTouchMinimumPixels);
    EXPECT_EQ(touchArea(keys[2]), keys[2]) << "a key large enough keeps its own area";
    // No area takes a point of another drawn key.
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (int y = keys[i].top(); y <= keys[i].bottom(); ++y)
            for (int x = keys[i].left(); x <= keys[i].right(); ++x)
                ASSERT_EQ(touchedKey(keys, QPoint(x, y)), static_cast<int>(i));
}

class ShiftKeysAt : public RotavistWidgetFixture {
protected:
    QRect keyRect(int k) {
        const auto* site =
            dynamic_cast<platform::ComponentHost*>(host->scene().find("SchichtTaste", k));
        return pixelRect(site->placement(), widget->twipsPerPixel());
    }
};

TEST_F(ShiftKeysAt, EightHundredTakeATapJustOutsideTheKey) {
    writeShift(1, {"01:00:00"});
    start({{"parameter<.aufloesung>", Value(std::int16_t{800})}});
    const QRect key = keyRect(3);
    ASSERT_LT(key.height(), kTouchMinimumPixels) << "the key is small at 800";
    click(QPoint(key.center().x(), key.top() - 2));
    EXPECT_EQ(pressedKeys(), std::vector<int>{3});
    click(QPoint(keyRect(4).center().x(), keyRect(4).bottom() + 2));
    EXPECT_EQ(pressedKeys(), std::vector<int>{4});
    click(QPoint(key.center().x(), key.top() - kTouchMinimumPixels));
    EXPECT_EQ(pressedKeys(), std::vector<int>{4}) << "far above presses nothing";
}

TEST_F(ShiftKeysAt, EveryWidthCentresTheCaptionInItsKey) {
    for (const std::int16_t resolution : {800, 1024, 1280}) {
        SCOPED_TRACE(resolution);
        host.reset();
        writeShift(1, {"01:00:00"});
        start({{"parameter<.aufloesung>", Value(resolution)}});
        const QImage frame = painted();
        for (const int k : {1, 2}) {
            const QRect key = keyRect(k);
            const QColor face = pixel(frame, key.left() + 3, key.center().y());
            int top = key.bottom(), bottom = key.top();
            // Inside the bevel: the caption's white letters (and their outline).
            for (int y = key.top() + 3; y < key.bottom() - 2; ++y)
                for (int x = key.left() + 3; x < key.right() - 2; ++x)
                    if (pixel(frame, x, y) == QColor(Qt::white)) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            ASSERT_LE(top, bottom)
                << "key " << k << " shows its caption on " << face.name().toStdString();
            EXPECT_NEAR((top + bottom) / 2.0, key.center().y(), 2.5) << "key " << k;
        }
        widget.reset();
    }
}

} // namespace
} // namespace rotavist::qt::testing
