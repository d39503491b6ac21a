/*
 * Switches the language through the header of a control that is already shown and checks what
 * follows. Row captions and headings take the new font, the headings are looked up again, and a
 * text missing from the table is reported while the old one stays. The values, positions, keys and
 * data sources must come through unchanged.
 */
#include "control_fixture.h"

namespace rotavist::testing {
namespace {

class Language : public ControlTest {
protected:
    // The labels whose text depends on the language.
    std::vector<platform::SceneLabel*> languageLabels() {
        // The pointers lead into the current scene, so they must not be used after restart()
        // replaces it.
        std::vector<platform::SceneLabel*> labels{&label("Über", 1), &label("DurchBeschriftung")};
        for (int i = 1; i <= record::kRows; ++i)
            labels.push_back(&label("DrehBeschriftung", i));
        return labels;
    }
};

TEST_F(Language, LabelsTakeTheFontOfTheNewLanguage) {
    createAndShow();
    header().selectLanguage("pl");
    for (auto* l : languageLabels()) {
        EXPECT_EQ(l->font().attributes().name, "Arial CE");
        EXPECT_EQ(l->font().attributes().charset, 238);
        // Size and weight are the label's own.
        EXPECT_EQ(l->font().attributes().size, 16);
        EXPECT_TRUE(l->font().attributes().bold);
    }
    for (const char* other : {"DrehGesammt", "DurchZahl", "ZeitAnzeige", "DrehGesammtEinheit"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(label(other).font().attributes().name, "Lucida Sans Unicode");
        EXPECT_EQ(label(other).font().attributes().charset, 0);
    }
    EXPECT_EQ(label("Zeit", 1).font().attributes().name, "Lucida Sans Unicode");
}

TEST_F(Language, HeadingsAreLookedUpAgain) {
    createAndShow();
    header().selectLanguage("pl");
    // The font test above cannot show this: fonts and captions are updated separately, and a new
    // font could come with an old text.
    EXPECT_EQ(label("Über", 1).caption(), "Klasa prędkości (szt./min)");
    // An empty text is a text.
    EXPECT_EQ(label("DurchBeschriftung").caption(), "");
    EXPECT_EQ(label("DrehGesammtEinheit").caption(), "= 100 %");
}

TEST_F(Language, MissingTextIsReportedAndTheOldOneStays) {
    createAndShow();
    factory.languages().setCurrent("xx");
    // The same lookup is made here first to catch its failure, so the report is compared with the
    // number, description and source the table really gives.
    Failure missing(0, "");
    try {
        factory.languages().text("VRX_Speed.11");
        FAIL() << "the table should lack the key";
    } catch (const Failure& failure) {
        missing = failure;
    }
    header().selectLanguage("xx");
    expectReport(missing.number(), missing.description(), missing.source(),
                 "Header_SpracheGeandert", true);
    EXPECT_EQ(label("Über", 1).caption(), "Speed class (pieces/min)");
    EXPECT_EQ(label("DurchBeschriftung").caption(), "Summary only");
    // Only the texts keep their old state. The last row already has the font of xx, so the failed
    // lookup does not hold back the fonts.
    EXPECT_EQ(label("DrehBeschriftung", record::kRows).font().attributes().name, "Courier New");
}

TEST_F(Language, NothingElseIsTouched) {
    createAndShow();
    // Counted after the first showing, which leaves out the start-up's own writes. Equal counts
    // then rule out even a write of the same value.
    const int alignments = label("Über", 1).writeCount("Alignment");
    const int keys = key(1).writeCount("Pressed");
    header().selectLanguage("pl");
    EXPECT_EQ(label("Über", 1).writeCount("Alignment"), alignments);
    EXPECT_EQ(key(1).writeCount("Pressed"), keys);
    EXPECT_FLOAT_EQ(label("Über", 1).placement().top, 4395);
    EXPECT_EQ(acquisition.objects().size(), 2u);
}

} // namespace
} // namespace rotavist::testing
