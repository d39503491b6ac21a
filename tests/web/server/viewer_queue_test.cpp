// A viewer's queue: bounded in messages and bytes, and a whole state makes what was queued
// before it (but the message on its way) pointless.
#include "rotavist/web/server/viewer_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rotavist::web {
namespace {

Message text(std::string message) {
    return std::make_shared<const std::string>(std::move(message));
}

std::vector<std::string> contents(ViewerQueue queue) {
    std::vector<std::string> messages;
    while (!queue.empty()) {
        messages.push_back(queue.front());
        queue.pop();
    }
    return messages;
}

TEST(ViewerQueue, RefusesWhatPassesItsBounds) {
    ViewerQueue byCount(2, 1000);
    EXPECT_TRUE(byCount.push(text("a")));
    EXPECT_TRUE(byCount.push(text("b")));
    EXPECT_FALSE(byCount.push(text("c")));
    byCount.pop();
    EXPECT_TRUE(byCount.push(text("c")));

    ViewerQueue byBytes(100, 10);
    EXPECT_TRUE(byBytes.push(text("12345")));
    EXPECT_TRUE(byBytes.push(text("12345")));
    EXPECT_FALSE(byBytes.push(text("1")));
    EXPECT_EQ(byBytes.bytes(), 10u);
}

TEST(ViewerQueue, AWholeStateReplacesThePatchesQueuedBehindTheOneOnItsWay) {
    ViewerQueue queue(3, 1000);
    // Keys in the order the site's JSON writes them, sorted.
    const std::string scene = R"({"scene":{"type":"label"},"type":"scene","view":{}})";
    ASSERT_TRUE(queue.push(text(R"({"type":"patch","n":1})")));
    ASSERT_TRUE(queue.push(text(R"({"type":"patch","n":2})")));
    ASSERT_TRUE(queue.push(text(R"({"type":"patch","n":3})")));
    // Full, but a whole state still fits: it replaces the patches not yet sent.
    ASSERT_TRUE(queue.push(text(scene)));
    EXPECT_EQ(contents(queue), (std::vector<std::string>{R"({"type":"patch","n":1})", scene}));
    EXPECT_EQ(queue.bytes(), std::string(R"({"type":"patch","n":1})").size() + scene.size());
    EXPECT_TRUE(isWholeState(R"({"direction":"ltr","lines":[],"type":"overview"})"));
    EXPECT_FALSE(isWholeState(R"({"tile":{"type":"scene"},"type":"tile"})"));
    EXPECT_FALSE(isWholeState(R"({"text":""type":"scene"","type":"notice"})"));
    EXPECT_FALSE(isWholeState("not json"));
}

TEST(ViewerQueue, ViewersOfOneChangeShareItsText) {
    ViewerQueue first(3, 1000);
    ViewerQueue second(3, 1000);
    const Message change = text(R"({"type":"patch","n":1})");
    ASSERT_TRUE(first.push(change));
    ASSERT_TRUE(second.push(change));
    EXPECT_EQ(&first.front(), &second.front());
    EXPECT_EQ(&first.front(), change.get());
}

} // namespace
} // namespace rotavist::web
