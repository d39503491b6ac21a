/*
 * Tests a label whose caption comes from a text key and whose font follows the current language.
 * The fixture gives it the design settings of a title and a language service starting in English;
 * the tests then switch language or write properties and look at the font, the caption and the
 * write counts. Those counts separate what a caller wrote from what the label changed by itself.
 */
#include "rotavist/platform/components/vws_index_component.h"

#include "rotavist/platform/framework/scene_font.h"

#include "component_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rotavist::platform {
namespace {

using rotavist::testing::expectFailure;
using rotavist::testing::testLanguages;

class VWSIndexComponentTest : public ::testing::Test {
protected:
    VWSIndexComponentTest() {
        // Überschrift's design settings, as the scene applies them.
        index.putByName("TextKey", Value("@VRX_Speed.0"));
        index.putByName("FontName", Value("Lucida Sans Unicode"));
        index.putByName("FontSize", Value(26.25));
        index.putByName("FontBold", Value::boolean(true));
        // Clears the counts of the writes above, so each test counts only its own.
        index.resetWriteCounts();
    }

    // Comes before the label because the label's initialiser takes it.
    std::shared_ptr<LanguageService> languages = testLanguages();
    VWSIndexComponent index{languages, ComponentEvents{}};
};

TEST_F(VWSIndexComponentTest, DispatchIdsReachFontAndBackColour) {
    const auto font = index.get(VWSIndexComponent::kFont).object();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->get(SceneFont::kName), Value("Lucida Sans Unicode"));
    EXPECT_EQ(font->get(SceneFont::kCharset), Value(std::int16_t{0}));
    EXPECT_EQ(font->get(SceneFont::kSize), Value(26.25));

    index.put(VWSIndexComponent::kBackColor, Value(std::int32_t{0x808000}));
    EXPECT_EQ(index.get(VWSIndexComponent::kBackColor), Value(std::int32_t{0x808000}));
    // Names are matched without regard to case, and the value is the one written by dispatch id.
    EXPECT_EQ(index.getByName("backcolor"), Value(std::int32_t{0x808000}));
    EXPECT_EQ(index.writeCount("BackColor"), 1);

    expectFailure([&] { index.get(18); }, 438,
                  "Object doesn't support this property or method (dispatch id 18)");
    // A negative number of the right type is refused as a bad value, error 380, and not as a type
    // mismatch.
    expectFailure([&] { index.put(VWSIndexComponent::kBackColor, Value(std::int32_t{-2})); }, 380,
                  "Invalid property value");
}

TEST_F(VWSIndexComponentTest, CaptionIsTheTextOfItsKey) {
    struct Row {
        const char* textKey;
        const char* caption;
        const char* problem;
    };
    // Text without @ is shown as it stands. A missing key is shown without its @, so @Nope gives
    // Nope, and the problem is reported in describe instead of being thrown.
    const Row rows[] = {
        {"@VRX_Speed.21", "Average speed", nullptr},
        {"Plain words", "Plain words", nullptr},
        {"", "", nullptr},
        {"@Nope", "Nope", "Text key 'Nope' is missing in language 'en' (English)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.textKey);
        index.putByName("TextKey", Value(row.textKey));
        EXPECT_EQ(index.getByName("Caption"), Value(row.caption));
        const nlohmann::json shown = index.describe();
        EXPECT_EQ(shown["caption"], row.caption);
        // The entry exists only when there is a problem, so its absence is checked as well.
        if (row.problem)
            EXPECT_EQ(shown["captionProblem"], row.problem);
        else
            EXPECT_FALSE(shown.contains("captionProblem"));
    }
    expectFailure([&] { index.putByName("Caption", Value("x")); }, 383,
                  "Set not supported (read-only property) (Caption)");
}

TEST_F(VWSIndexComponentTest, FontNameAndCharsetFollowTheLanguageSizeAndBoldStay) {
    int repaints = 0;
    index.setChangeListener([&] { ++repaints; });
    languages->setCurrent("ar");

    // The language's font replaces the name that the fixture had written, while size and weight
    // stay as designed.
    EXPECT_EQ(index.font().name, "Arial");
    EXPECT_EQ(index.font().charset, 178);
    EXPECT_EQ(index.font().size, 26.25);
    EXPECT_TRUE(index.font().bold);
    EXPECT_EQ(index.caption(), "توزيع السرعة");
    // Name, charset and caption all changed, yet the listener is told once for the whole switch.
    EXPECT_EQ(repaints, 1);
    // The language's doing, not a write of the control.
    EXPECT_EQ(index.writeCount("FontName"), 0);
    EXPECT_EQ(index.writeCount("FontCharset"), 0);

    languages->setCurrent("fr");
    const auto font = index.getByName("Font").object();
    EXPECT_EQ(font->get(SceneFont::kName), Value("Verdana"));
    // The charset goes back from 178 to 0 with the language, so it is not left over from Arabic.
    EXPECT_EQ(font->get(SceneFont::kCharset), Value(std::int16_t{0}));
}

// PosObjekt scales the title through its font class, not its font size.
TEST_F(VWSIndexComponentTest, FontClassSetsTheLanguagesFontAtItsSize) {
    struct Row {
        const char* fontClass;
        double size; // what the font keeps when the class names no size
    };
    // The order of the rows matters because they share one label. LSU19 moves the size from 26.25
    // to 19, LSU26 sets 26, and the five after it name no usable size, so they keep that 26.
    // Digits without letters, 0, 99999 and a trailing letter are all unusable.
    const Row rows[] = {
        {"LSU19", 19},    {"LSU26", 26}, {"Custom", 26}, {"12", 26},
        {"LSU99999", 26}, {"LSU0", 26},  {"LSU12b", 26},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fontClass);
        // Puts a foreign name in first, so the check below passes only if writing the class brings
        // the language's font back.
        index.putByName("FontName", Value("Times New Roman"));
        index.putByName("FontClass", Value(row.fontClass));
        EXPECT_EQ(index.getByName("fontclass"), Value(row.fontClass));
        EXPECT_EQ(index.font(), (FontAttributes{"Lucida Sans Unicode", row.size, true, 0}));
    }
    languages->setCurrent("ar");
    index.putByName("FontClass", Value("LSU12"));
    EXPECT_EQ(index.font(), (FontAttributes{"Arial", 12, true, 178}));
    // Seven rows and the Arabic write make 8. The size changed along the way, but not through a
    // write to FontSize.
    EXPECT_EQ(index.writeCount("FontClass"), 8);
    EXPECT_EQ(index.writeCount("FontSize"), 0);
}

TEST_F(VWSIndexComponentTest, AlignmentZeroToFive) {
    for (std::int16_t alignment = 0; alignment <= 5; ++alignment) {
        index.putByName("Alignment", Value(alignment));
        EXPECT_EQ(index.getByName("Alignment"), Value(alignment));
    }
    expectFailure([&] { index.putByName("Alignment", Value(std::int16_t{6})); }, 380,
                  "Invalid property value");
    expectFailure([&] { index.putByName("Alignment", Value(std::int16_t{-1})); }, 380,
                  "Invalid property value");
    EXPECT_EQ(index.getByName("Alignment"), Value(std::int16_t{5}));
    // Values 0 to 5 make six writes. The two refused ones are not counted and leave the last
    // value, 5, in place.
    EXPECT_EQ(index.writeCount("Alignment"), 6);
}

TEST_F(VWSIndexComponentTest, DescribeShowsWhatTheHostDraws) {
    index.putByName("FontClass", Value("LSU26"));
    index.putByName("Alignment", Value(std::int16_t{4}));
    index.put(VWSIndexComponent::kBackColor, Value(std::int32_t{0x808000}));
    // The whole object is compared, so an extra entry such as captionProblem would fail the test.
    // The size is 26 and not the design's 26.25 because the class was written last.
    EXPECT_EQ(index.describe(), (nlohmann::json{{"type", "VWSIndex"},
                                                {"textKey", "@VRX_Speed.0"},
                                                {"caption", "Speed distribution"},
                                                {"fontName", "Lucida Sans Unicode"},
                                                {"fontSize", 26},
                                                {"fontBold", true},
                                                {"fontCharset", 0},
                                                {"fontClass", "LSU26"},
                                                {"alignment", 4},
                                                {"backColor", 0x808000}}));
}

TEST_F(VWSIndexComponentTest, AFontAssignedIsCopied) {
    // The empty notice gives this font no owner to inform when it changes.
    auto other = std::make_shared<SceneFont>(SceneFont::OwnerNotice{},
                                             FontAttributes{"Tahoma", 12, false, 161});
    index.putByName("Font", Value::object(other));
    EXPECT_EQ(index.font(), (FontAttributes{"Tahoma", 12, false, 161}));
    EXPECT_EQ(index.writeCount("Font"), 1);
    other->putByName("Size", Value(30.0));
    EXPECT_EQ(index.font().size, 12); // a copy, not the same font
    // A font's name is not accepted in place of a font object.
    expectFailure([&] { index.putByName("Font", Value("Tahoma")); }, 424, "Object required");
}

TEST(VWSIndexComponent, GoneLabelHearsNoMoreOfTheLanguage) {
    auto languages = testLanguages();
    auto font = std::shared_ptr<AutomationObject>();
    {
        VWSIndexComponent index(languages, ComponentEvents{});
        // Taken while the label is alive and held outside the block, so the font survives when the
        // label is destroyed at the closing brace.
        font = index.getByName("Font").object();
    }
    // The service outlives the label too. If the label were still registered, this switch would
    // call into a destroyed object.
    languages->setCurrent("ar");
    // The font outlives its label and still answers.
    font->putByName("Size", Value(10.0));
    EXPECT_EQ(font->getByName("Size"), Value(10.0));
}

} // namespace
} // namespace rotavist::platform
