/*
 * Creates the control with different variables, profile entries and pictures, then reads back
 * where its children stand and how they look. Inputs are set before create(), because the layout
 * runs during start-up. LayoutAt repeats its tests for each row of kScreens, while Layout holds
 * the cases with inputs of their own. A test that tries several inputs in a loop has to destroy
 * the control, take up its tear-down reports and restart the scene between rows.
 */
#include "control_fixture.h"

#include <ostream>

namespace rotavist::testing {
namespace {

// The expected geometry for one resolution. A new row in kScreens is picked up by all LayoutAt
// tests without further changes.
struct Screen {
    const char* name;
    std::int16_t resolution;
    // Sizes are in units of 15 to the pixel: 800 pixels give a width of 12000, and 1024 give
    // 15360.
    float width, height; // of the control
    // Key 1 and the step to the next key's left edge, the keys' width from key 2 on.
    float key1Left, key1Top, key1Width, key1Height, key2Left, keyStep, keyWidth;
    // rowStep runs from the top of one row to the top of the next, and totalTop is the top of the
    // sum line below the rows.
    float row1Top, rowStep, rowHeight, totalTop;
    std::int16_t abstandFaktor;
    float balkenLinks, balkenMax, barHeight, bar1Width;
};

// Expected from the layout rules: 0-placed objects rescale to whole pixels, rows and bars
// follow the placed objects above them.
const Screen kScreens[] = {
    {"800", 800,  12000, 9000, 6135, 1410, 390,  405,  5730, 405,
     390,   2865, 270,   225,  5055, 1,    5115, 6765, 255,  6705},
    {"1024", 1024, 15360, 11520, 9735, 2445, 645,  660,  9075, 525,
     510,    3705, 345,   300,   6540, 2,    6584, 8592, 330,  8580},
    {"1280", 1280, 19200, 15360, 9735, 2445, 645,  660,   9075, 660,
     645,    4920, 450,   405,   8595, 2,    8230, 10740, 435,  10740},
};

// gtest names the case by this instead of dumping the struct's bytes.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << "screen " << screen.name;
}

// Each TEST_P here runs once per Screen and gets its row from GetParam().
class LayoutAt : public ControlTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(LayoutAt, SizesTheControlForItsScreen) {
    const Screen& screen = GetParam();
    // Overrides the seeded 1280 and has to come before create(), which lays the children out for
    // the resolution it finds.
    platform.variables().set(var::kResolution, int16(screen.resolution));
    create();
    EXPECT_FLOAT_EQ(scene().surface().width(), screen.width);
    EXPECT_FLOAT_EQ(scene().surface().height(), screen.height);
}

TEST_P(LayoutAt, PlacesTheShiftKeysInARowFromTheRight) {
    const Screen& screen = GetParam();
    platform.variables().set(var::kResolution, int16(screen.resolution));
    create();
    const auto& key1 = host("SchichtTaste", 1).placement();
    EXPECT_FLOAT_EQ(key1.left, screen.key1Left);
    EXPECT_FLOAT_EQ(key1.top, screen.key1Top);
    EXPECT_FLOAT_EQ(key1.width, screen.key1Width);
    EXPECT_FLOAT_EQ(key1.height, screen.key1Height);
    // Key 1 is checked apart because its width can differ from the others: at 1024 it is 645 wide
    // and the rest are 510.
    for (int k = 2; k <= 8; ++k) {
        SCOPED_TRACE("key " + std::to_string(k));
        const auto& placement = host("SchichtTaste", k).placement();
        // The keys run leftwards from key 2. At 1024, key 8 stands at 9075 - 525 * 6 = 5925. The
        // step is the key width plus 15, which leaves a gap of one pixel.
        EXPECT_FLOAT_EQ(placement.left, screen.key2Left - screen.keyStep * (k - 2));
        EXPECT_FLOAT_EQ(placement.top, screen.key1Top);
        EXPECT_FLOAT_EQ(placement.width, screen.keyWidth);
        EXPECT_FLOAT_EQ(placement.height, screen.key1Height);
    }
}

TEST_P(LayoutAt, PutsRowsUnderOneAnotherWithTheirBarsBeside) {
    const Screen& screen = GetParam();
    platform.variables().set(var::kResolution, int16(screen.resolution));
    create();
    EXPECT_EQ(state().AbstandFaktor, screen.abstandFaktor);
    EXPECT_FLOAT_EQ(state().BalkenLinks, screen.balkenLinks);
    EXPECT_FLOAT_EQ(state().BalkenMax, screen.balkenMax);
    for (int i = 1; i <= record::kRows; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        // At 1280, row 8 starts at 4920 + 450 * 7 = 8070, the same top that the design geometry
        // test expects for Zeit(8).
        const float top = screen.row1Top + screen.rowStep * (i - 1);
        EXPECT_FLOAT_EQ(label("DrehBeschriftung", i).placement().top, top);
        EXPECT_FLOAT_EQ(label("DrehBeschriftung", i).placement().height, screen.rowHeight);
        EXPECT_FLOAT_EQ(label("Zeit", i).placement().top, top);
        const auto& b = bar(i).placement();
        // A bar starts one pixel above its label and ends one pixel below it: at 1280 the label is
        // 405 high and the bar 405 + 30 = 435. With a row step of 450 this leaves 15 between
        // neighbouring bars.
        EXPECT_FLOAT_EQ(b.top, top - 15);
        EXPECT_FLOAT_EQ(b.left, screen.balkenLinks);
        EXPECT_FLOAT_EQ(b.height, screen.barHeight);
    }
    // The width of bar 1 is in whole pixels and so can fall short of BalkenMax. At 1024, 8592 is
    // 572.8 pixels, and the bar gets 572 * 15 = 8580.
    EXPECT_FLOAT_EQ(bar(1).placement().width, screen.bar1Width);
    EXPECT_FLOAT_EQ(label("DrehGesammt").placement().top, screen.totalTop);
    EXPECT_FLOAT_EQ(label("DrehGesammtEinheit").placement().top, screen.totalTop);
}

// The suffix makes case names such as Class1024. gtest accepts only letters, digits and
// underscores there, so a Screen name must not contain spaces or signs.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutAt, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string("Class") + info.param.name; });

class Layout : public ControlTest {};

TEST_F(Layout, DesignScreenKeepsTheDesignGeometry) {
    create();
    struct Expected {
        const char* name;
        int index;
        float left, top, width, height;
    };
    // These numbers hold for the seeded resolution of 1280, so the test sets no variable of its
    // own.
    const Expected objects[] = {{"DurchZahl", kNoIndex, 6540, 9540, 1530, 405},
                                {"DurchBeschriftung", kNoIndex, 285, 9540, 6045, 405},
                                {"Über", 1, 285, 4395, 6045, 405},
                                {"ZeitAnzeige", kNoIndex, 14685, 2505, 4290, 600},
                                {"DatumAnzeige", kNoIndex, 11250, 2505, 2625, 600},
                                {"Zeit", 8, 6540, 8070, 1530, 405},
                                {"DrehGesammtEinheit", kNoIndex, 8280, 8595, 1800, 405}};
    for (const auto& e : objects) {
        SCOPED_TRACE(e.name);
        const auto& p = label(e.name, e.index).placement();
        EXPECT_FLOAT_EQ(p.left, e.left);
        EXPECT_FLOAT_EQ(p.top, e.top);
        EXPECT_FLOAT_EQ(p.width, e.width);
        EXPECT_FLOAT_EQ(p.height, e.height);
    }
    // The bands meet without a gap: the title starts at 1560, where the header ends, and the
    // footer ends at 13740 + 1620 = 15360, the height of the control.
    const Expected components[] = {{"Fußzeile", kNoIndex, 0, 13740, 19200, 1620},
                                   {"Header", kNoIndex, 0, 0, 19200, 1560},
                                   {"Überschrift", kNoIndex, 0, 1560, 19200, 680},
                                   {"VRXShiftSelect", kNoIndex, 2985, 4500, 4500, 3000}};
    for (const auto& e : components) {
        SCOPED_TRACE(e.name);
        const auto& p = host(e.name, e.index).placement();
        EXPECT_FLOAT_EQ(p.left, e.left);
        EXPECT_FLOAT_EQ(p.top, e.top);
        EXPECT_FLOAT_EQ(p.width, e.width);
        EXPECT_FLOAT_EQ(p.height, e.height);
    }
    EXPECT_FLOAT_EQ(bar(2).placement().width, 600);
}

TEST_F(Layout, OtherScreenWidthsFallBackToTheDesignOrScaleByTheirRatio) {
    struct Row {
        const char* name;
        std::int16_t read;
        float width, balkenLinks, balkenMax;
    };
    // 1600 and 640 both give the design's numbers. 1152 is 0.9 of 1280, so 19200 becomes 17280,
    // 8230 becomes 7407 and 10740 becomes 9666.
    const Row rows[] = {{"wider than the design", 1600, 19200, 8230, 10740},
                        {"narrower than 800", 640, 19200, 8230, 10740},
                        {"between the classes", 1152, 17280, 7407, 9666}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform.variables().set(var::kResolution, int16(row.read));
        create();
        EXPECT_FLOAT_EQ(scene().surface().width(), row.width);
        EXPECT_FLOAT_EQ(state().BalkenLinks, row.balkenLinks);
        EXPECT_FLOAT_EQ(state().BalkenMax, row.balkenMax);
        EXPECT_EQ(state().AbstandFaktor, 2);
        // The order matters. destroy() sets off the two reports of a control never shown, the next
        // call takes them up, and restart() supplies an empty scene for the next create() to fill.
        destroy();
        expectUnshownTearDown();
        restart();
    }
}

TEST_F(Layout, ArabicRightAlignsTheCaptionsAndNotTheValues) {
    platform.variables().set(var::kArabic, Value::boolean(true));
    create();
    EXPECT_EQ(label("Über", 1).alignment(), platform::SceneLabel::kRight);
    EXPECT_EQ(label("DurchBeschriftung").alignment(), platform::SceneLabel::kRight);
    // The captions turn to the right while the times beside them stay centred, so both are checked
    // in each row.
    for (int i = 1; i <= record::kRows; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(label("DrehBeschriftung", i).alignment(), platform::SceneLabel::kRight);
        EXPECT_EQ(label("Zeit", i).alignment(), platform::SceneLabel::kCentre);
    }
    EXPECT_EQ(label("DrehGesammt").alignment(), platform::SceneLabel::kCentre);
    EXPECT_EQ(label("DurchZahl").alignment(), platform::SceneLabel::kCentre);
    EXPECT_EQ(label("DrehGesammtEinheit").alignment(), platform::SceneLabel::kLeft);
}

TEST_F(Layout, WithoutArabicTheCaptionsStayLeftAligned) {
    create();
    EXPECT_EQ(label("Über", 1).alignment(), platform::SceneLabel::kLeft);
    EXPECT_EQ(label("DrehBeschriftung", 4).alignment(), platform::SceneLabel::kLeft);
    EXPECT_EQ(label("DurchBeschriftung").alignment(), platform::SceneLabel::kLeft);
}

TEST_F(Layout, ColourSchemeReachesKeysLabelsAndBars) {
    struct Row {
        const char* name;
        bool bde;
        // wert is expected on times, sums and bars, text on captions and the unit, and hintergrund
        // on the surface, the title and the keys.
        std::int32_t wert, hintergrund, linksOben, rechtsUnten, tasteUnten, text;
    };
    const Row rows[] = {
        {"HinterBde", true, 0x940000, 0xAAAAAA, 0xFFFFFF, 0x808080, 0xDCDCDC, 0x000000},
        {"teal", false, 0xFFFF00, 0x808000, 0xC0C000, 0x406000, 0xB0B000, 0xFFFFFF}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform.variables().set(var::kHinterBde, Value::boolean(row.bde));
        create();
        EXPECT_EQ(scene().surface().backColor(), row.hintergrund);
        EXPECT_EQ(title().getByName("BackColor").toInt32(), row.hintergrund);
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE("key " + std::to_string(k));
            EXPECT_EQ(key(k).colour("backcolor"), row.hintergrund);
            EXPECT_EQ(key(k).colour("backcolortasteunten"), row.tasteUnten);
            EXPECT_EQ(key(k).colour("shadowcolortopleft"), row.linksOben);
            EXPECT_EQ(key(k).colour("shadowcolorbottomright"), row.rechtsUnten);
            // The colours are applied, then the key is asked to repaint.
            EXPECT_GE(key(k).writeCount("Refresh"), 1);
        }
        for (int i = 1; i <= record::kRows; ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            EXPECT_EQ(label("DrehBeschriftung", i).foreColor(), row.text);
            EXPECT_EQ(label("Zeit", i).foreColor(), row.wert);
            // Border and fill have the same colour, so a bar shows as one solid block.
            EXPECT_EQ(bar(i).borderColor(), row.wert);
            EXPECT_EQ(bar(i).fillColor(), row.wert);
        }
        EXPECT_EQ(label("Über", 1).foreColor(), row.text);
        EXPECT_EQ(label("DrehGesammt").foreColor(), row.wert);
        EXPECT_EQ(label("DrehGesammtEinheit").foreColor(), row.text);
        EXPECT_EQ(label("DurchBeschriftung").foreColor(), row.text);
        EXPECT_EQ(label("DurchZahl").foreColor(), row.wert);
        // The shift date and times stay white in both schemes.
        EXPECT_EQ(label("ZeitAnzeige").foreColor(), 0xFFFFFF);
        EXPECT_EQ(label("DatumAnzeige").foreColor(), 0xFFFFFF);
        destroy();
        expectUnshownTearDown();
        restart();
    }
}

TEST_F(Layout, LabelsTakeTheFontOfTheLanguageIndex) {
    // The language is current before the control exists, so this covers the font taken at
    // start-up, without a language change from the header.
    factory.languages().setCurrent("pl");
    create();
    for (const auto* l :
         {&label("Über", 1), &label("DurchBeschriftung"), &label("DrehBeschriftung", 1),
          &label("DrehBeschriftung", record::kRows)}) {
        EXPECT_EQ(l->font().attributes().name, "Arial CE");
        EXPECT_EQ(l->font().attributes().charset, 238);
    }
    EXPECT_EQ(label("Zeit", 1).font().attributes().name, "Lucida Sans Unicode");
}

TEST_F(Layout, ArchiveKeyShowsThePictureInsteadOfItsCaption) {
    platform.variables().set(var::kResolution, int16(1024));
    create();
    EXPECT_EQ(key(8).caption(), "");
    // The cast gives null when the key holds no picture or one of another type, and the assertion
    // then stops the test before the pointer is used.
    auto picture = std::dynamic_pointer_cast<FakePicture>(key(8).picture().object());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->path(), path("Rotavist\\RotavistMore_1024.gif"));
    // Key 7 shows that the picture goes to key 8 alone. The captions count back from key 2, which
    // has -1, so key 7 has -6.
    EXPECT_EQ(key(7).caption(), "-6");
    EXPECT_TRUE(key(7).picture().isEmpty());
}

TEST_F(Layout, WithoutArchiveKeyEightKeepsItsCaption) {
    // Replaces the seeded 30. With 0 days there is no archive to open, so key 8 is an ordinary
    // shift key with the next caption, -7, and no picture is loaded at all.
    platform.profile().setValue(kKavrin, "GENERAL", "ArchivMaxAgeInDays", "0");
    create();
    EXPECT_EQ(key(8).caption(), "-7");
    EXPECT_TRUE(key(8).picture().isEmpty());
    EXPECT_TRUE(platform.loadedPictures().empty());
}

TEST_F(Layout, MissingArchivePictureIsShownAndLeavesTheKeyWithout) {
    // The file name carries the seeded resolution, 1280. A failure set for another size would not
    // be met by this start-up.
    platform.setPictureFailure(path("Rotavist\\RotavistMore_1280.gif"),
                               Failure(481, "Invalid picture"));
    create();
    EXPECT_EQ(platform.messages(),
              std::vector<std::string>{"Picture '" + path("Rotavist\\RotavistMore_1280.gif") +
                                       "' can not be loaded !"});
    // The caption is emptied even though the picture fails, so the key ends up with neither.
    EXPECT_EQ(key(8).caption(), "");
    EXPECT_EQ(key(8).picture().object(), nullptr);
}

TEST_F(Layout, ResizeRestoresTheSizeOfTheResolutionClass) {
    platform.variables().set(var::kResolution, int16(1024));
    create();
    // Neither size belongs to a resolution class, so the 15360 by 11520 expected below can only
    // come from resize().
    scene().surface().putByName("Width", Value(3000.0));
    scene().surface().putByName("Height", Value(2000.0));
    control->resize();
    EXPECT_FLOAT_EQ(scene().surface().width(), 15360);
    EXPECT_FLOAT_EQ(scene().surface().height(), 11520);
    // The children stay where the layout put them.
    EXPECT_FLOAT_EQ(label("DrehGesammt").placement().top, 6540);
}

} // namespace
} // namespace rotavist::testing
