// The shift keys' captions as the operator reads them: the pressed key's caption stands out
// from its face in both colour schemes.
#include "rotavist_widget_fixture.h"

#include "rotavist/qt/contrast.h"
#include "rotavist/qt/twips.h"

#include <gtest/gtest.h>

namespace rotavist::qt::testing {
namespace {

struct Scheme {
    const char* name;
    bool hinterBde;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Scheme.
void PrintTo(const Scheme& scheme, std::ostream* out) {
    *out << scheme.name << " scheme";
}

class PressedKeyCaption : public RotavistWidgetFixture,
                          public ::testing::WithParamInterface<Scheme> {};

TEST_P(PressedKeyCaption, IsOutlinedSoThatItStandsOutFromTheFace) {
    writeShift(1, {"01:00:00"});
    start({{"Ch-1.param_client<.hinter_bde>", Value::boolean(GetParam().hinterBde)}});
    ASSERT_EQ(pressedKeys(), std::vector<int>{1});
    const auto* site =
        dynamic_cast<platform::ComponentHost*>(host->scene().find("SchichtTaste", 1));
    const QRect key = pixelRect(site->placement(), widget->twipsPerPixel());
    const QImage frame = painted();
    const QColor face = pixel(frame, key.left() + 4, key.top() + 4);

    // Inside the bevel: the face, the caption and what surrounds the caption's letters.
    QColor farthest = face;
    int captionPixels = 0;
    // QRect::bottom() and right() are the last pixels inside, so stopping before bottom - 3 skips
    // four rows at that edge, as many as top + 4 skips at the other.
    for (int y = key.top() + 4; y < key.bottom() - 3; ++y)
        for (int x = key.left() + 4; x < key.right() - 3; ++x) {
            const QColor seen = pixel(frame, x, y);
            // Adds 1 per exactly white pixel; blended edge pixels of a letter do not count.
            captionPixels += seen == QColor(Qt::white);
            if (contrastRatio(seen, face) > contrastRatio(farthest, face))
                farthest = seen;
        }
    EXPECT_GT(captionPixels, 10) << "the white caption is drawn";
    // White letters need not reach this ratio themselves: the colour farthest from the face
    // counts, which on a light face is the outline.
    EXPECT_GE(contrastRatio(farthest, face), 3.0)
        << "outline " << farthest.name().toStdString() << " on " << face.name().toStdString();
}

// The lambda's result becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Schemes, PressedKeyCaption,
                         ::testing::Values(Scheme{"grey", true}, Scheme{"teal", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Contrast, RatiosOfKnownPairs) {
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, QColor(0xDC, 0xDC, 0xDC)), 1.37, 0.01);
    EXPECT_NEAR(contrastRatio(QColor(0x80, 0x80, 0x80), QColor(0xDC, 0xDC, 0xDC)), 2.88, 0.01);
    const QColor light(0xDC, 0xDC, 0xDC);
    // Against this light grey even white reaches only 1.37, so 4.5 needs a darker colour; against
    // the dark grey below only a lighter one can reach it, since black gives about 1.29.
    EXPECT_GE(contrastRatio(standingOut(QColor(0x80, 0x80, 0x80), light, 4.5), light), 4.5);
    const QColor dark(0x20, 0x20, 0x20);
    EXPECT_GE(contrastRatio(standingOut(QColor(0x40, 0x40, 0x40), dark, 4.5), dark), 4.5);
}

} // namespace
} // namespace rotavist::qt::testing
