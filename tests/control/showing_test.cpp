/*
 * Checks what the control sets up each time it is shown. The layout file decides which footer keys
 * are in use and with which pictures, and the platform variables pick the machine, the scheme and
 * the screen size. The tests put variables and files in place before the showing, because that is
 * when they are read, and then look at the state, the scene and the messages. A missing file,
 * entry or picture does not stop the later steps, which is why some tests also ask whether the
 * data source is open.
 */
#include "control_fixture.h"

#include "rotavist/core/control/footer_keys.h"

namespace rotavist::testing {
namespace {

class Showing : public ControlTest {
protected:
    const std::string kLayoutPath = path("Rotavist\\Rotavist.ini");
    // Compares whole entries of the recorded calls, so opening any other file is not counted.
    int layoutReads() {
        return static_cast<int>(std::count(platform.calls().begin(), platform.calls().end(),
                                           "openTextFile " + kLayoutPath));
    }
};

TEST_F(Showing, LayoutFileSaysWhichFooterKeysTheMachineUses) {
    platform.variables().set(var::kMachine, int16(3));
    platform.variables().set("parameter<.maschinenbez_3>", Value("M3"));
    platform.profile().setValue(kKavrin, "M03", "Topic", "T3");
    // Both machines have a section with opposite values for F1. Machine 3 is set, so F1=true under
    // [Machine1] must have no effect.
    setLayoutFile("[Machine1]\r\nF1=true\r\n[Machine3]\r\nF1=false\r\nF2=true\r\n"
                  "[Footer]\r\nF1=Standard\\Help.gif\r\nF2=Standard\\Print.gif\r\n");
    createAndShow();
    const auto& table = state().footerKeys;
    for (const footer::KeyRole& key : footer::kKeys) {
        const int i = key.number;
        SCOPED_TRACE(i);
        if (footer::readFromLayoutFile(key)) {
            // Key 2 is the one key in use. Key 1 has a picture under [Footer] but is set to false,
            // so it gets the empty picture for the 1280 screen like the others.
            EXPECT_EQ(table[i].shown, i == 2);
            EXPECT_EQ(table[i].picture,
                      i == 2 ? "Standard\\Print.gif" : "Standard\\empty_1280.gif");
        } else if (key.source == footer::KeySource::Unused) {
            // A key without a use has no picture name at all, which differs from a key out of use
            // with its empty picture.
            EXPECT_FALSE(table[i].shown);
            EXPECT_EQ(table[i].picture, "");
        }
    }
    EXPECT_EQ(footer().key(2).picture, "Standard\\Print.gif");
    EXPECT_EQ(footer().key(2).number, std::optional<std::int16_t>(1302));
    // The footer itself has this path with a small s, the table above with a capital one. A
    // comparison of the two as plain strings would fail.
    EXPECT_EQ(footer().key(1).picture, "standard\\empty_1280.gif");
}

TEST_F(Showing, OnlyTrueInAnyCaseMarksAKeyInUse) {
    // Case is ignored, but the rest must match exactly: "true " with its trailing space does not
    // count, and neither do yes and -1.
    setLayoutFile("[Machine1]\r\nF1=tRuE\r\nF2=true \r\nF3=yes\r\nF4=-1\r\n"
                  "[Footer]\r\nF1=a.gif\r\nF2=b.gif\r\nF3=c.gif\r\nF4=d.gif\r\n");
    createAndShow();
    const auto& table = state().footerKeys;
    EXPECT_TRUE(table[1].shown);
    EXPECT_FALSE(table[2].shown);
    EXPECT_FALSE(table[3].shown);
    EXPECT_FALSE(table[4].shown);
}

TEST_F(Showing, MissingLayoutFileLeavesEveryFooterKeyOutOfUse) {
    platform.removeTextFile(kLayoutPath);
    createAndShow();
    for (int i = 1; i <= 9; ++i)
        EXPECT_FALSE(state().footerKeys[i].shown) << i;
    EXPECT_TRUE(platform.messages().empty());
    // The rest of the showing still runs.
    EXPECT_TRUE(dataSource().isOpen());
}

TEST_F(Showing, MissingFooterEntryIsShownAndLeavesAnEmptyPictureName) {
    setLayoutFile("[Machine1]\r\nF1=true\r\nF2=true\r\n[Footer]\r\nF1=Standard\\Help.gif\r\n");
    createAndShow();
    // Both keys are in use and F1 has its picture, so there is one message, for F2.
    EXPECT_EQ(platform.messages(),
              std::vector<std::string>{"Section [Footer] or Entry 'F2' in file '" + kLayoutPath +
                                       "' not found"});
    EXPECT_TRUE(state().footerKeys[2].shown);
    EXPECT_EQ(state().footerKeys[2].picture, "");
}

TEST_F(Showing, SetsTheHeadingsAndTheBackgroundOfTheScheme) {
    struct Row {
        const char* name;
        bool bde;
        std::int16_t resolution;
        std::string picture;
    };
    const Row rows[] = {{"teal at 800", false, 800, "Rotavist\\Rotavist_F_800.bmp"},
                        {"HinterBde at 1024", true, 1024, "Rotavist\\Rotavist_H_1024.bmp"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // With false and 800 the background is Rotavist_F_800.bmp, with true and 1024 it is
        // Rotavist_H_1024.bmp.
        platform.variables().set(var::kHinterBde, Value::boolean(row.bde));
        platform.variables().set(var::kResolution, int16(row.resolution));
        createAndShow();
        auto picture = std::dynamic_pointer_cast<FakePicture>(scene().surface().picture());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->path(), path(row.picture));
        EXPECT_EQ(label("Über", 1).caption(), "Speed class (pieces/min)");
        EXPECT_EQ(label("DurchBeschriftung").caption(), "Average speed (pieces/min)");
        restart();
    }
}

TEST_F(Showing, MissingBackgroundIsShownAndTheShowingGoesOn) {
    platform.setPictureFailure(path("Rotavist\\Rotavist_F_1280.bmp"), standardFailure(53));
    create();
    control->show();
    EXPECT_EQ(platform.messages(),
              std::vector<std::string>{"Picture '" + path("Rotavist\\Rotavist_F_1280.bmp") +
                                       "' can not be loaded !"});
    EXPECT_EQ(scene().surface().picture(), nullptr);
    EXPECT_TRUE(dataSource().isOpen());
}

TEST_F(Showing, MakesTheShiftKeysVisible) {
    create();
    // Hidden by hand first, so that being visible afterwards can come from the showing alone.
    for (int k = 1; k <= 8; ++k)
        host("SchichtTaste", k).putByName("Visible", Value::boolean(false));
    control->show();
    for (int k = 1; k <= 8; ++k)
        EXPECT_TRUE(host("SchichtTaste", k).placement().visible) << k;
}

TEST_F(Showing, EveryShowingReadsTheLayoutAndStartsANewShiftView) {
    createAndShow();
    // The second layout names key 5 and no longer key 1, so nothing of the first reading may be
    // left over.
    setLayoutFile("[Machine1]\r\nF5=true\r\n[Footer]\r\nF5=Standard\\Five.gif\r\n");
    control->show();
    EXPECT_EQ(layoutReads(), 2);
    EXPECT_FALSE(state().footerKeys[1].shown);
    EXPECT_EQ(state().footerKeys[5].picture, "Standard\\Five.gif");
    // Each showing makes two objects, so two showings make four. The first two belong to the
    // earlier view and must be closed.
    EXPECT_EQ(acquisition.objects().size(), 4u);
    EXPECT_FALSE(acquisition.objects()[0]->isOpen());
    EXPECT_FALSE(acquisition.objects()[1]->isOpen());
    EXPECT_TRUE(dataSource().isOpen());
}

} // namespace
} // namespace rotavist::testing
