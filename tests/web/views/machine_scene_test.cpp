// A machine's scene as its viewers get it: the scene `rotavist show` describes, then only what
// changes, and a viewer's choices that stay the viewer's.
#include "site_test_support.h"
#include "support/command_run.h"

#include <set>

namespace rotavist::testing {
namespace {

// What `rotavist show --json` describes of a machine of the line.
nlohmann::json shown(const std::filesystem::path& lineDir, int machine,
                     const std::string& actions = "") {
    const auto run = runShell(
        std::string("'") + ROTAVIST_BINARY + "' show --json --line '" + lineDir.string() +
        "' --set 'Ch-1.intern<.aktuelle_maschine>=" + std::to_string(machine) + "' " + actions);
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

// The members a page lays out by, with the pictures left to their own test.
nlohmann::json layout(nlohmann::json object) {
    if (object.is_object()) {
        object.erase("picture");
        object.erase("keys");
    }
    return object;
}

class MachineSceneTest : public SiteTest {
protected:
    void SetUp() override { makeSite(); }
};

TEST_F(MachineSceneTest, FirstSceneIsWhatShowDescribesForEachMachine) {
    for (int machine = 1; machine <= 3; ++machine) {
        SCOPED_TRACE(machine);
        Viewer viewer = open("/ws/machine?line=1&machine=" + std::to_string(machine));
        ASSERT_TRUE(viewer.feed);
        // A new scene is sent once its sheets are read, as show reads them before it prints.
        loop.runUntilIdle();
        ASSERT_EQ(viewer.sent->size(), 1u);
        const auto& first = viewer.sent->front();
        EXPECT_EQ(first["type"], "scene");
        EXPECT_EQ(first["view"], nlohmann::json({{"line", 1},
                                                 {"machine", machine},
                                                 {"shift", 1},
                                                 {"archive", nullptr},
                                                 {"language", "en"}}));
        const auto expected = shown(line.path(), machine);
        const auto& scene = first["scene"];
        EXPECT_EQ(scene["twipsPerPixel"], 15);
        EXPECT_EQ(scene["direction"], "ltr");
        EXPECT_EQ(layout(scene["control"]), layout(expected["control"]));
        ASSERT_EQ(scene["objects"].size(), expected["objects"].size());
        for (const auto& [name, object] : expected["objects"].items())
            EXPECT_EQ(layout(scene["objects"][name]), layout(object)) << name;
        EXPECT_EQ(scene["texts"]["overview"], "Overview");
    }
}

TEST_F(MachineSceneTest, PicturesAreTheLinesPictureUrls) {
    Viewer viewer = open("/ws/machine?machine=1");
    ASSERT_TRUE(viewer.feed);
    loop.runUntilIdle();
    const auto& scene = viewer.sent->front()["scene"];
    EXPECT_EQ(scene["control"]["picture"],
              "/line/1/pictures/components/Rotavist/Rotavist_F_1280.bmp");
    EXPECT_EQ(scene["objects"]["SchichtTaste(8)"]["picture"],
              "/line/1/pictures/components/Rotavist/RotavistMore_1280.gif");
    // The footer's keys show the files their names resolved to, as the panel paints them.
    const auto& keys = scene["objects"]["Fußzeile"]["keys"];
    ASSERT_EQ(keys.size(), 11u);
    const std::string exit = keys[10]["picture"];
    EXPECT_EQ(exit.rfind("/line/1/pictures/components/", 0), 0u) << exit;
    EXPECT_NE(exit.find("F_Exit_1280.gif"), std::string::npos) << exit;
}

TEST_F(MachineSceneTest, ARenamedSheetIsPatchedWithOnlyWhatChanged) {
    Viewer viewer = open("/ws/machine?machine=1");
    ASSERT_TRUE(viewer.feed);
    loop.runUntilIdle();
    const auto before = appliedScene(viewer);
    const std::size_t sentBefore = viewer.sent->size();
    replaceSheet("VRX1_1d", line.read("data/VRX2_1d.csv"));
    ASSERT_TRUE(waitFor(loop, [&] { return viewer.ofType("patch").size() > 0; }));
    loop.runUntilIdle();
    // Applied, the patches give the scene show describes of the new sheet.
    const auto expected = shown(line.path(), 1);
    const auto after = appliedScene(viewer);
    for (const auto& [name, object] : expected["objects"].items())
        EXPECT_EQ(layout(after["objects"][name]), layout(object)) << name;
    // Each patch names only objects that changed, and only their changed members.
    std::set<std::string> patched;
    for (std::size_t i = sentBefore; i < viewer.sent->size(); ++i) {
        const auto& message = (*viewer.sent)[i];
        if (message["type"] != "patch" || !message.contains("objects"))
            continue;
        for (const auto& [name, members] : message["objects"].items()) {
            patched.insert(name);
            for (const auto& [member, value] : members.items())
                EXPECT_NE(before["objects"][name][member], value) << name << "." << member;
        }
    }
    EXPECT_TRUE(patched.count("DurchZahl")) << "the summary figure changed";
    EXPECT_FALSE(patched.count("Header"));
    EXPECT_FALSE(patched.count("SchichtTaste(1)"));
}

} // namespace
} // namespace rotavist::testing
