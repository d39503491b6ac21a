/*
 * Checks a host wrapped around a component. The host answers the placement members and Visible
 * itself, and passes other members, calls, failures and change notices between the component and
 * its user. Each test gets a fresh pair from the fixture and looks at both sides, through the host
 * and through the shared pointer to the component.
 */
#include "rotavist/platform/framework/component_host.h"

#include "rotavist/core/base/failure.h"
#include "test_component.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace rotavist::platform {
namespace {

using test::TestComponent;

// Members are initialised in the order they are declared, so key must stay above host, which is
// built from it.
struct ComponentHostFixture : ::testing::Test {
    std::shared_ptr<TestComponent> key = std::make_shared<TestComponent>(ComponentEvents{});
    ComponentHost host{key};
};

TEST_F(ComponentHostFixture, PlacementAnswersHereEverythingElseByTheComponent) {
    host.putByName("Left", Value(9735.0));
    host.putByName("WIDTH", Value(645.0));
    host.putByName("Visible", Value::boolean(false));
    EXPECT_EQ(host.getByName("left"), Value(9735.0));
    EXPECT_EQ(host.getByName("Width"), Value(645.0));
    EXPECT_EQ(host.getByName("Visible"), Value::boolean(false));
    EXPECT_TRUE(key->ownVisible) << "the host's Visible hides the component's own";

    host.putByName("Caption", Value("-1"));
    EXPECT_EQ(key->caption, "-1");
    // Written by id and read back both by name and by id: both ways must end at the same member of
    // the component.
    host.put(TestComponent::kCaption, Value("-2"));
    EXPECT_EQ(host.getByName("caption"), Value("-2"));
    EXPECT_EQ(host.get(TestComponent::kCaption), Value("-2"));
    EXPECT_EQ(host.typeName(), "Key");
}

TEST_F(ComponentHostFixture, ComponentFailuresPassThroughUnchanged) {
    try {
        host.putByName("refuse", Value());
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 30001);
        EXPECT_EQ(failure.description(), "Refused by the key");
        EXPECT_EQ(failure.source(), "Test.Key");
    }
    try {
        host.get(99);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 438);
        EXPECT_EQ(failure.description(),
                  "Object doesn't support this property or method (dispatch id 99)");
    }
    // The refused height must not be stored, so the placement keeps its initial 0.
    EXPECT_THROW(host.putByName("Height", Value(-5.0)), Failure);
    EXPECT_EQ(host.placement().height, 0.0f);
}

TEST_F(ComponentHostFixture, CallsReachTheComponentWithTheirArguments) {
    std::vector<Value> args{Value("x")};
    EXPECT_EQ(host.call(TestComponent::kPress, args), Value("x"));
    EXPECT_EQ(host.callByName("PRESS", args), Value("x"));
    EXPECT_THROW(host.callByName("Release", args), Failure);
}

TEST_F(ComponentHostFixture, WritesCountWhereTheyLand) {
    host.putByName("Top", Value(2445.0));
    // The same caption written twice counts 2, since writes are counted and not changes. Top stays
    // at 0 on the component because the host keeps that write to itself.
    host.putByName("Caption", Value("0"));
    host.putByName("Caption", Value("0"));
    EXPECT_EQ(host.writeCount("top"), 1);
    EXPECT_EQ(host.writeCount("Caption"), 2);
    EXPECT_EQ(key->writeCount("Top"), 0);
    // One reset clears both sides, the host's count for Top and the component's for Caption.
    host.resetWriteCounts();
    EXPECT_EQ(host.writeCount("Caption"), 0);
    EXPECT_EQ(host.writeCount("Top"), 0);
}

TEST_F(ComponentHostFixture, ChangesOfTheComponentNotifyThroughTheHost) {
    int notices = 0;
    host.setChangeListener([&notices] { ++notices; });
    // The caption gives the first notice and the first Left the second; the repeated Left changes
    // nothing, which leaves 2.
    host.putByName("Caption", Value("3"));
    host.putByName("Left", Value(100.0));
    host.putByName("Left", Value(100.0));
    EXPECT_EQ(notices, 2);
}

TEST_F(ComponentHostFixture, DescriptionIsTheComponentsWithThePlacement) {
    host.putByName("Left", Value(9735.0));
    host.putByName("Caption", Value("0"));
    const nlohmann::json described = host.describe();
    EXPECT_EQ(described["caption"], "0");
    EXPECT_EQ(described["left"], 9735) << "the placement wins over a component's own key";
    for (const char* key : {"top", "width", "height", "visible"})
        EXPECT_TRUE(described.contains(key)) << key;
}

TEST(ComponentHost, ComponentOutlivingItsHostNotifiesNobody) {
    auto key = std::make_shared<TestComponent>(ComponentEvents{});
    int notices = 0;
    {
        // The host ends with this block while the test still holds the component. The caption
        // write after it must not reach the destroyed host or its listener.
        ComponentHost host(key);
        host.setChangeListener([&notices] { ++notices; });
    }
    key->putByName("Caption", Value("1"));
    EXPECT_EQ(notices, 0);
}

} // namespace
} // namespace rotavist::platform
