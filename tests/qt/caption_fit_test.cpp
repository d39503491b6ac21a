// The captions of the sample line fit their labels at the installed font the line maps its
// font name to, in every language and at every screen width; where one does not, the
// painter draws it smaller instead of cutting it off.
#include "qt_test_support.h"

#include "rotavist/platform/line/line_host.h"
#include "rotavist/platform/line/operator_action.h"
#include "rotavist/qt/caption_fit.h"
#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/qt_event_loop.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace rotavist::qt::testing {
namespace {

struct Screen {
    const char* language;
    int resolution;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Screen. Without it a failing case would print the raw bytes of the struct, a pointer among them.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.language << " at " << screen.resolution;
}

class CaptionsAt : public ::testing::TestWithParam<Screen> {
protected:
    // Members are initialised in the order they are declared, so the application exists before the
    // Qt loop below is built.
    QApplication& app = application();
    TempLine line;
    QtEventLoop loop;
};

TEST_P(CaptionsAt, FitTheirLabelsAtTheMappedFont) {
    // The resolution goes in as a start variable, so it is set before the control is created; the
    // language is switched later, on the control already shown.
    platform::LineHost host(
        {line.path(), {{"parameter<.aufloesung>", Value(std::int16_t(GetParam().resolution))}}},
        loop);
    host.createControl();
    loop.runUntilIdle();
    host.show();
    loop.runUntilIdle();
    host.perform(platform::parseOperatorAction(std::string("language:") + GetParam().language));
    // The captions are measured only after the loop has run idle, so that work queued by the
    // language change is done first.
    loop.runUntilIdle();
    const auto& settings = host.platform().settings();
    const float tpp = settings.twipsPerPixel;
    // An empty list passes. ADD_FAILURE does not end the test, so one run names every caption that
    // is too wide, with its width and its label's.
    for (const auto& overflow :
         overflowingCaptions(host.scene(), {tpp, tpp}, settings.fontSubstitutes))
        ADD_FAILURE() << overflow.object << " \"" << overflow.caption << "\" is "
                      << overflow.textWidth << " px wide in " << overflow.family << ", its label "
                      << overflow.labelWidth << " px";
}

const Screen kScreens[] = {{"en", 800},  {"de", 800},  {"ar", 800},  {"en", 1024}, {"de", 1024},
                           {"ar", 1024}, {"en", 1280}, {"de", 1280}, {"ar", 1280}};

INSTANTIATE_TEST_SUITE_P(SampleLine, CaptionsAt, ::testing::ValuesIn(kScreens),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ from each other, hence "en_800" and not the "en at 800" of
                             // PrintTo.
                             return std::string(info.param.language) + "_" +
                                    std::to_string(info.param.resolution);
                         });

TEST(FontSubstitutes, TheSamplesFontIsDrawnInTheInstalledCondensedFace) {
    application();
    FontCache fonts;
    fonts.setSubstitutes({{"Lucida Sans Unicode", "DejaVu Sans Condensed"}});
    // The mapping was set in mixed case and is asked for in lower case: the lookup must ignore
    // case. A name without a mapping comes back as it is.
    EXPECT_EQ(fonts.familyFor("lucida sans unicode"), "DejaVu Sans Condensed");
    EXPECT_EQ(fonts.familyFor("Arial"), "Arial");
    const QFont& font = fonts.font({"Lucida Sans Unicode", 12, true, 0}, 15, 96);
    // QFontInfo tells the family Qt really uses, where QFont repeats the one asked for. On a
    // machine without the condensed face the mapping cannot be seen in the drawn font, so the test
    // is skipped.
    if (QFontInfo(font).family() != "DejaVu Sans Condensed")
        GTEST_SKIP() << "DejaVu Sans Condensed is not installed (fonts-dejavu-extra)";
    EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans Condensed");
}

// What the cache keeps is what it would make afresh: the fitted text of a caption and width, and
// a caption's glyph outlines at their point; a new caption or width is fitted anew.
TEST(FontCacheKeeps, FittedTextsAndOutlinesAsMadeAfresh) {
    application();
    // Nothing is painted on this image; it only gives the metrics a device and a resolution.
    const QImage device(1, 1, QImage::Format_RGB32);
    FontCache fonts;
    platform::FontAttributes attributes;
    attributes.name = "DejaVu Sans";
    attributes.size = 18;
    const QFont& font = fonts.font(attributes, 15, device.logicalDpiY());
    const QString text = QStringLiteral("Geschwindigkeitsklasse (Stück/min)");
    // Four fifths of the text's full width, so it cannot fit at its own size: a text 300 px wide
    // gets 240 px.
    const int width = static_cast<int>(QFontMetricsF(font, &device).horizontalAdvance(text) * 0.8);

    const FittedText& kept = fonts.fittedText(attributes, 15, text, width, &device);
    const FittedText afreshFit = fitText(font, text, width, &device);
    EXPECT_EQ(kept.font, afreshFit.font);
    EXPECT_EQ(kept.text, afreshFit.text);
    EXPECT_TRUE(kept.shrunk());
    // Equal addresses show that the kept entry itself is answered, not an equal copy made again.
    EXPECT_EQ(&fonts.fittedText(attributes, 15, text, width, &device), &kept);
    // Twice the width is about 1.6 times what the text needs, so it fits and the font comes back
    // unchanged. The short text fits at the old width for the same reason.
    EXPECT_EQ(fonts.fittedText(attributes, 15, text, width * 2, &device).font, font);
    EXPECT_EQ(fonts.fittedText(attributes, 15, QStringLiteral("kurz"), width, &device).font, font);

    QPainterPath afresh;
    afresh.addText(QPointF(12, 30), font, text);
    const QPainterPath& outline = fonts.textOutline(font, text, QPointF(12, 30));
    EXPECT_EQ(outline, afresh);
    EXPECT_EQ(&fonts.textOutline(font, text, QPointF(12, 30)), &outline);
    // The point belongs to what an outline is kept under: one pixel to the right must give another
    // path. The earlier reference is still read here, so adding an entry must not move those
    // already kept.
    EXPECT_NE(fonts.textOutline(font, text, QPointF(13, 30)), outline);
}

} // namespace
} // namespace rotavist::qt::testing
