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

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace rotavist::qt::testing {
namespace {

struct Screen {
    const char* language;
    int resolution;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.language << " at " << screen.resolution;
}

class CaptionsAt : public ::testing::TestWithParam<Screen> {
protected:
    QApplication& app = application();
    TempLine line;
    QtEventLoop loop;
};

TEST_P(CaptionsAt, FitTheirLabelsAtTheMappedFont) {
    platform::LineHost host(
        {line.path(), {{"parameter<.aufloesung>", Value(std::int16_t(GetParam().resolution))}}},
        loop);
    host.createControl();
    loop.runUntilIdle();
    host.show();
    loop.runUntilIdle();
    host.perform(platform::parseOperatorAction(std::string("language:") + GetParam().language));
    loop.runUntilIdle();
    const auto& settings = host.platform().settings();
    const float tpp = settings.twipsPerPixel;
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
                             return std::string(info.param.language) + "_" +
                                    std::to_string(info.param.resolution);
                         });

TEST(FontSubstitutes, TheSamplesFontIsDrawnInTheInstalledCondensedFace) {
    application();
    FontCache fonts;
    fonts.setSubstitutes({{"Lucida Sans Unicode", "DejaVu Sans Condensed"}});
    EXPECT_EQ(fonts.familyFor("lucida sans unicode"), "DejaVu Sans Condensed");
    EXPECT_EQ(fonts.familyFor("Arial"), "Arial");
    const QFont& font = fonts.font({"Lucida Sans Unicode", 12, true, 0}, 15, 96);
    if (QFontInfo(font).family() != "DejaVu Sans Condensed")
        GTEST_SKIP() << "DejaVu Sans Condensed is not installed (fonts-dejavu-extra)";
    EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans Condensed");
}

} // namespace
} // namespace rotavist::qt::testing
