/*
 * Pins down how positions in twips become pixels, how colour numbers become QColor and how a
 * screen's resolution gives the twips per pixel. The cases are worked figures, mostly at 15 twips
 * per pixel, so a change of rounding shows at once.
 */
#include "rotavist/qt/twips.h"

#include <gtest/gtest.h>

namespace rotavist::qt {
namespace {

// Halves go up, towards positive infinity: 22.5 / 15 = 1.5 gives 2, and -7.5 / 15 = -0.5 gives 0,
// where rounding away from zero would give -1.
TEST(Twips, EdgesLandOnTheNearestPixel) {
    struct Row {
        const char* name;
        double twips;
        float tpp;
        int pixel;
    };
    const Row rows[] = {
        {"bar left at 1280", 8230, 15, 549},
        {"bar left at 800", 5115, 15, 341},
        {"exact", 4920, 15, 328},
        {"half rounds up", 22.5, 15, 2},
        {"just below half", 22.4, 15, 1},
        {"120 dpi", 8230, 12, 686},
        {"negative half", -7.5, 15, 0},
        {"negative", -8, 15, -1},
        {"design width", 19200, 15, 1280},
        {"key 2", 9075.0, 15, 605},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pixelEdge(row.twips, row.tpp), row.pixel);
    }
}

TEST(Twips, RectangleSpansItsRoundedEdges) {
    // A bar of 2685 twips at 8230 ends at 727.7, so it covers pixels 549..727.
    EXPECT_EQ(pixelRect(8230, 4905, 2685, 435, {}), QRect(549, 327, 179, 29));
    // Two neighbours meet without a gap or an overlap however their widths round.
    const QRect a = pixelRect(100, 0, 20, 10, {});
    // The shared edge at 120 twips is pixel 8 for both. The outer edges, 6.67 and 9.33, round to 7
    // and 9, so each is one pixel wide.
    const QRect b = pixelRect(120, 0, 20, 10, {});
    EXPECT_EQ(a.right() + 1, b.left());
    platform::Placement placement;
    placement.left = 9735;
    placement.top = 2445;
    placement.width = 645;
    placement.height = 660;
    EXPECT_EQ(pixelRect(placement, {}), QRect(649, 163, 43, 44));
}

// The lowest byte is red. 0x123456 has three different bytes, so a swap of two channels cannot
// pass.
TEST(Twips, ColourIsBlueGreenRed) {
    EXPECT_EQ(qtColour(0x808000), QColor(0, 128, 128));
    EXPECT_EQ(qtColour(0x940000), QColor(0, 0, 148));
    EXPECT_EQ(qtColour(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(qtColour(0x123456), QColor(0x56, 0x34, 0x12));
}

// An inch has 1440 twips, so 96 dots give 1440 / 96 = 15; zero dots must fall back to 15 instead
// of dividing.
TEST(Twips, TwipsPerPixelFromDotsPerInch) {
    EXPECT_FLOAT_EQ(twipsPerPixelOf(96), 15);
    EXPECT_FLOAT_EQ(twipsPerPixelOf(120), 12);
    EXPECT_FLOAT_EQ(twipsPerPixelOf(144), 10);
    EXPECT_FLOAT_EQ(twipsPerPixelOf(0), 15) << "a screen without a size";
}

} // namespace
} // namespace rotavist::qt
