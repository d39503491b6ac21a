#include "rotavist/core/control/child_slots.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/object_access.h"
#include "rotavist/platform/framework/scene.h"
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/framework/scene_shape.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rotavist {
namespace {

// An object the host reaches by name only, as it does a component: it gives no ids.
class ByNameOnly : public AutomationObject {
public:
    explicit ByNameOnly(std::shared_ptr<platform::SceneObject> inner) : m_inner(std::move(inner)) {}
    std::string typeName() const override { return m_inner->typeName(); }
    Value getByName(std::string_view name, const std::vector<Value>& index) override {
        return m_inner->getByName(name, index);
    }
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& index) override {
        m_inner->putByName(name, value, index);
    }
    const platform::SceneObject& inner() const { return *m_inner; }

private:
    std::shared_ptr<platform::SceneObject> m_inner;
};

struct Kind {
    const char* name;
    std::function<std::shared_ptr<platform::SceneObject>()> make;
    bool byNameOnly = false;
};

std::shared_ptr<AutomationObject> made(const Kind& kind,
                                       const std::shared_ptr<platform::SceneObject>& object) {
    if (kind.byNameOnly)
        return std::make_shared<ByNameOnly>(object);
    return object;
}

// What the object shows and how often each member was written.
std::string stateOf(const platform::SceneObject& object) {
    std::string state = object.describe().dump();
    for (const char* member : {"Visible", "Caption", "Width"})
        state += " " + std::string(member) + "=" + std::to_string(object.writeCount(member));
    return state;
}

// Every member access of the event path, each answering what it read or how it failed.
std::vector<std::string> run(const ChildHandle& child) {
    const std::vector<std::function<std::string()>> steps = {
        [&] { return std::to_string(access::isVisible(child)); },
        [&] { return access::setVisible(child, false), std::string("hidden"); },
        [&] { return std::to_string(access::isVisible(child)); },
        [&] { return access::setCaption(child, "01:00:00"), std::string("captioned"); },
        [&] { return std::to_string(access::captionDiffers(child, "01:00:00", '.')); },
        [&] { return std::to_string(access::captionDiffersFromValue(child, Value(100.0), '.')); },
        [&] { return std::to_string(access::widthDiffers(child, 1200)); },
        [&] { return access::setWidth(child, 1200), std::string("sized"); },
        [&] { return std::to_string(access::widthDiffers(child, 1200)); },
    };
    std::vector<std::string> answers;
    for (const auto& step : steps) {
        try {
            answers.push_back(step());
        } catch (const Failure& failure) {
            answers.push_back(std::to_string(failure.number()) + " " + failure.description());
        }
    }
    return answers;
}

// A host may make a child again in the place of one it dropped, even as another kind of
// object: the slot then holds the new object alone, with the ids the new object gives. A label's
// id for its caption means another member on a bar, so an id kept from the object before
// would write the wrong member, or a freed object.
TEST(ChildSlots, ObjectMadeAgainInItsPlaceIsReachedAsItsNamesReachIt) {
    const Kind kinds[] = {
        {"label", [] { return std::make_shared<platform::SceneLabel>(); }},
        {"bar", [] { return std::make_shared<platform::SceneShape>(); }},
        {"label by name only", [] { return std::make_shared<platform::SceneLabel>(); }, true},
    };
    for (const Kind& before : kinds)
        for (const Kind& after : kinds) {
            SCOPED_TRACE(std::string(before.name) + " then " + after.name);
            ChildSlots slots;
            try {
                slots.find(child::kZeit, 3);
                ADD_FAILURE() << "no failure";
            } catch (const Failure& failure) {
                EXPECT_EQ(failure.number(), 438);
                EXPECT_EQ(failure.description(), standardDescription(438) + " (Zeit(3))");
            }
            auto first = before.make();
            std::weak_ptr<platform::SceneObject> dropped = first;
            slots.keep("Zeit", 3, made(before, first));
            run(slots.find(child::kZeit, 3));
            first.reset();

            auto second = after.make();
            slots.keep("Zeit", 3, made(after, second));
            EXPECT_TRUE(dropped.expired()) << "the slot still holds the object before";
            const std::vector<std::string> answers = run(slots.find(child::kZeit, 3));

            // The same steps by name on an object just like it.
            auto twin = after.make();
            const ChildHandle byName(std::make_shared<ByNameOnly>(twin));
            EXPECT_EQ(answers, run(byName));
            EXPECT_EQ(stateOf(*second), stateOf(*twin));
        }
}

// Every object the control creates has a slot, however long its arrays are.
TEST(ChildSlots, EveryChildOfTheInventoryHasASlot) {
    ChildSlots slots;
    for (const ChildDesign& design : child::inventory()) {
        SCOPED_TRACE(platform::Scene::displayName(design.name, design.index));
        EXPECT_NO_THROW(
            slots.keep(design.name, design.index, std::make_shared<platform::SceneLabel>()));
    }
}

} // namespace
} // namespace rotavist
