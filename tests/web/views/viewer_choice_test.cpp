// A viewer's choice of shift, archived shift and language: its own scene, shared with those who
// chose the same, never a write to the line, its files or another viewer's scene; and the
// bounded cache of the scenes nobody watches.
#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/core/control/variable_names.h"
#include "rotavist/web/views/scene_cache.h"
#include "rotavist/web/views/served_line.h"
#include "site_test_support.h"

#include <fstream>
#include <map>

namespace rotavist::testing {
namespace {

// Every file below the folder with its content, as the tree is.
std::map<std::string, std::string> tree(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).string()] = readFile(entry.path());
        else
            files[entry.path().lexically_relative(folder).string()] = "<not a file>";
    return files;
}

std::string choice(const nlohmann::json& view) {
    nlohmann::json message = {{"type", "view"}};
    message.update(view);
    return message.dump();
}

class ViewerChoiceTest : public SiteTest {
protected:
    void SetUp() override { makeSite(); }
};

TEST_F(ViewerChoiceTest, AChoiceIsTheViewersAloneAndWritesNothing) {
    const auto before = tree(line.path());
    Viewer mine = open("/ws/machine?machine=1");
    Viewer other = open("/ws/machine?machine=1");
    loop.runUntilIdle();
    const auto othersScene = appliedScene(other);
    const std::size_t othersMessages = other.sent->size();

    mine.feed->receive(choice({{"shift", 2}}));
    loop.runUntilIdle();
    auto scenes = mine.ofType("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes.back()["view"]["shift"], 2);
    EXPECT_EQ(scenes.back()["scene"]["objects"]["SchichtTaste(2)"]["pressed"], true);
    EXPECT_EQ(scenes.back()["scene"]["objects"]["SchichtTaste(1)"]["pressed"], false);

    mine.feed->receive(choice({{"language", "de"}}));
    loop.runUntilIdle();
    scenes = mine.ofType("scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes.back()["view"]["language"], "de");
    EXPECT_EQ(scenes.back()["view"]["shift"], 2);
    EXPECT_EQ(scenes.back()["scene"]["objects"]["Überschrift"]["caption"],
              "Geschwindigkeitsverteilung");

    mine.feed->receive(choice({{"archive", "21122603"}}));
    loop.runUntilIdle();
    scenes = mine.ofType("scene");
    ASSERT_EQ(scenes.size(), 4u);
    EXPECT_EQ(scenes.back()["view"]["archive"], "21122603");
    EXPECT_EQ(scenes.back()["view"]["shift"], 8);
    EXPECT_EQ(scenes.back()["scene"]["objects"]["DatumAnzeige"]["caption"], "21.12.2026");

    mine.feed->receive(choice({{"language", "ar"}}));
    loop.runUntilIdle();
    EXPECT_EQ(mine.ofType("scene").back()["scene"]["direction"], "rtl");

    // The other viewer's scene is as it was, and it was told nothing.
    EXPECT_EQ(other.sent->size(), othersMessages);
    EXPECT_EQ(appliedScene(other), othersScene);
    // A new viewer of the default key sees what the other sees: the shared scene.
    Viewer third = open("/ws/machine?machine=1");
    loop.runUntilIdle();
    EXPECT_EQ(third.ofType("scene").front()["scene"], othersScene);
    // Nothing of the line changed: no file, no log, no variable written to it.
    EXPECT_EQ(tree(line.path()), before);
}

TEST_F(ViewerChoiceTest, AChoiceTheSiteCannotShowIsANoticeAndTheViewerStays) {
    Viewer viewer = open("/ws/machine?machine=2");
    loop.runUntilIdle();
    const std::size_t scenes = viewer.ofType("scene").size();
    for (const std::string& message : std::vector<std::string>{
             R"({"type":"view","shift":9})", R"({"type":"view","language":"xx"})",
             R"({"type":"view","archive":"../../etc"})", R"({"type":"view"})", R"({"type":3})",
             R"([1,2])", "not json", std::string(5000, '{')}) {
        viewer.feed->receive(message);
        loop.runUntilIdle();
    }
    EXPECT_EQ(viewer.ofType("scene").size(), scenes);
    EXPECT_EQ(viewer.ofType("notice").size(), 8u);
    // Still fed: a change of its sheet reaches it.
    writeFile(line.path() / "data" / "VRX2_1d.csv.new", line.read("data/VRX1_3d.csv"));
    std::filesystem::rename(line.path() / "data" / "VRX2_1d.csv.new", line.sheet("VRX2_1d"));
    EXPECT_TRUE(waitFor(loop, [&] { return !viewer.ofType("patch").empty(); }));
}

TEST_F(ViewerChoiceTest, TheControlsMessagesReachTheScenesViewersAsNotices) {
    // A key's picture gone: the control says so in a message box, answered at once.
    std::filesystem::remove(line.path() / "components" / "Rotavist" / "RotavistMore_1280.gif");
    Viewer viewer = open("/ws/machine?machine=1");
    ASSERT_TRUE(viewer.feed);
    loop.runUntilIdle();
    ASSERT_EQ(viewer.ofType("scene").size(), 1u);
    EXPECT_EQ(viewer.sent->front()["type"], "scene");
    const auto notices = viewer.ofType("notice");
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.front()["text"].get<std::string>().find("RotavistMore_1280.gif"),
              std::string::npos)
        << notices.front();
    // A viewer that comes later is not told again what was said before it came.
    Viewer later = open("/ws/machine?machine=1");
    loop.runUntilIdle();
    EXPECT_TRUE(later.ofType("notice").empty());
}

class SceneCacheTest : public ::testing::Test {
protected:
    web::SceneKey key(int machine, int shift = 1) {
        web::SceneKey key;
        key.machine = machine;
        key.shift = shift;
        key.language = "en";
        return key;
    }

    TempLine line;
    platform::HeadlessEventLoop loop;
    web::ServedLine served{1, line.path(), {}, loop};
    int made = 0;
    web::SceneCache cache{2, loop, [this](const web::SceneKey& k) {
                              ++made;
                              return std::make_unique<web::WebScene>(served, k, loop);
                          }};
};

TEST_F(SceneCacheTest, ViewersOfAKeyShareOneSceneAndIdleOnesAreBounded) {
    auto first = cache.lease(key(1), [](const web::Message&) {});
    auto second = cache.lease(key(1), [](const web::Message&) {});
    EXPECT_EQ(first.scene(), second.scene());
    EXPECT_EQ(made, 1);
    {
        std::vector<web::SceneCache::Lease> leases;
        for (int shift = 2; shift <= 5; ++shift)
            leases.push_back(cache.lease(key(2, shift), [](const web::Message&) {}));
        EXPECT_EQ(cache.size(), 5u);
        // Idle in this order: shift 2 first, shift 5 last.
    }
    loop.runUntilIdle();
    // Past the bound the least recently used idle scenes went; the watched one stays.
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_TRUE(cache.holds(key(1)));
    EXPECT_TRUE(cache.holds(key(2, 5)));
    EXPECT_TRUE(cache.holds(key(2, 4)));
    EXPECT_FALSE(cache.holds(key(2, 2)));
    // An idle scene leased again is the one kept, not made anew, and no longer idle.
    auto again = cache.lease(key(2, 4), [](const web::Message&) {});
    EXPECT_EQ(made, 5);
    EXPECT_EQ(cache.idle(), 1u);
    // A scene with viewers is never dropped, whatever the bound.
    first = {};
    second = {};
    again = {};
    for (int shift = 2; shift <= 7; ++shift)
        cache.lease(key(3, shift), [](const web::Message&) {});
    loop.runUntilIdle();
    EXPECT_EQ(cache.idle(), 2u);
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(SceneCacheTest, AViewerThatLeavesWhileToldLeavesSafely) {
    std::optional<web::SceneCache::Lease> lease;
    int told = 0;
    lease = cache.lease(key(1), [&](const web::Message&) {
        ++told;
        lease.reset(); // the server drops a viewer while it is being sent to
    });
    auto other = cache.lease(key(1), [&](const web::Message&) { ++told; });
    loop.runUntilIdle();
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(lease.has_value());
}

} // namespace
} // namespace rotavist::testing
