/*
 * Checks the children a control is built from: their names and order in the scene, their kind and
 * class, and some of the settings they start with. Two tests call create() and read the scene; the
 * class test needs no control and walks child::inventory() itself.
 */
#include "rotavist/core/control/child_inventory.h"

#include "control_fixture.h"

namespace rotavist::testing {
namespace {

class ChildInventory : public ControlTest {};

TEST_F(ChildInventory, ControlCreatesEveryChildInItsOrder) {
    create();
    std::vector<std::string> expected{"DurchZahl", "DurchBeschriftung"};
    // Indexes start at 1 and include last, so an array with last = 2 adds name(1) and name(2).
    auto array = [&](const std::string& name, int last) {
        for (int i = 1; i <= last; ++i)
            expected.push_back(name + "(" + std::to_string(i) + ")");
    };
    array("DrehBalken", child::kRows);
    expected.insert(expected.end(), {"DrehGesammt", "DrehGesammtEinheit", "Über(1)"});
    array("Zeit", child::kRows);
    array("DrehBeschriftung", child::kRows);
    expected.insert(expected.end(), {"ZeitAnzeige", "DatumAnzeige", "VRXShiftSelect", "Fußzeile",
                                     "Header", "Überschrift"});
    array("SchichtTaste", child::kShiftKeys);
    expected.push_back("VWLanguage");
    // The created names get their index through displayName, so both lists compare as plain text
    // and a child in the wrong place fails as much as a missing one.
    std::vector<std::string> created;
    for (const auto& entry : scene().objects())
        created.push_back(platform::Scene::displayName(entry.name, entry.index));
    EXPECT_EQ(created, expected);
}

TEST_F(ChildInventory, ComponentsAreOfTheMakersClasses) {
    const std::map<std::string, std::string> classes{
        {"VRXShiftSelect", "TalvorVRXShiftSelect.VRXShiftSelect"},
        {"Fußzeile", "TalvorFußzeile.Fußzeile"},
        {"Header", "TalvorHeader.Header"},
        {"Überschrift", "VWSLanguageLib.VWSIndex"},
        {"SchichtTaste", "TalvorKey.Key"},
        {"VWLanguage", "VWSLanguageLib.VWSLangSelect"}};
    for (const ChildDesign& design : child::inventory()) {
        SCOPED_TRACE(design.name);
        const auto it = classes.find(design.name);
        // This works in both directions: a component absent from the map fails, and so does a
        // mapped name whose kind is not Component.
        EXPECT_EQ(design.kind == ChildKind::Component, it != classes.end());
        if (it != classes.end()) {
            EXPECT_EQ(design.className, it->second);
        }
        EXPECT_EQ(design.placed, design.name != "VWLanguage");
    }
}

// The start-up layout has run by the time these are read, so they are the settings it leaves in
// place on the seeded line, with resolution 1280 and arabic false.
TEST_F(ChildInventory, DesignSettingsGiveTheStartingLook) {
    create();
    EXPECT_EQ(label("DurchZahl").caption(), "0000");
    EXPECT_EQ(label("DrehGesammtEinheit").caption(), "= 100 %");
    EXPECT_EQ(label("Über", 1).backStyle(), platform::SceneLabel::kTransparent);
    EXPECT_FALSE(label("DrehBeschriftung", 1).placement().visible);
    EXPECT_EQ(bar(3).fillStyle(), platform::SceneShape::kSolidFill);
    EXPECT_EQ(key(8).getByName("picalignment").toInt16(), 7);
    EXPECT_EQ(key(2).getByName("picalignment").toInt16(), 0);
    EXPECT_EQ(key(2).caption(), "-1");
    EXPECT_EQ(key(1).font().name, "Lucida Sans Unicode");
    EXPECT_TRUE(key(1).font().bold);
    EXPECT_FALSE(footer().mithilfe());
    EXPECT_EQ(title().getByName("TextKey"), Value("@VRX_Speed.0"));
    EXPECT_FALSE(host("VRXShiftSelect").placement().visible);
}

} // namespace
} // namespace rotavist::testing
