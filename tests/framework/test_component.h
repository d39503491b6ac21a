// A small outside component for the framework tests: one text member "caption" (dispatch id
// 7), a "Visible" of its own that the host's placement must hide, a method "Press" (id 9)
// that raises the event "Click" with one by-reference argument, and a factory that makes it
// for the class "Test.Key".
#pragma once

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/platform/framework/component_factory.h"
#include "rotavist/platform/framework/scene_object.h"

#include <memory>
#include <string>
#include <vector>

namespace rotavist::platform::test {

// The routes by id and by name meet in setCaption and press, so either way in has the same effect.
// "visible" and "refuse" can be reached by name alone.
class TestComponent : public SceneObject {
public:
    static constexpr DispId kCaption = 7;
    static constexpr DispId kPress = 9;

    explicit TestComponent(ComponentEvents events) : m_events(std::move(events)) {}

    std::string typeName() const override { return "Key"; }

    Value get(DispId id, const std::vector<Value>& = {}) override {
        // Caption is the one member with a value to read by id; asking for kPress here counts as a
        // missing member. The unnamed argument list is ignored.
        if (id != kCaption)
            throwMemberMissing("dispatch id " + std::to_string(id));
        return Value(caption);
    }
    void put(DispId id, const Value& value, const std::vector<Value>& = {}) override {
        if (id != kCaption)
            throwMemberMissing("dispatch id " + std::to_string(id));
        setCaption(value);
    }
    Value call(DispId id, std::vector<Value>& args) override {
        if (id != kPress)
            throwMemberMissing("dispatch id " + std::to_string(id));
        return press(args);
    }
    Value getByName(std::string_view name, const std::vector<Value>& = {}) override {
        if (ascii::equalIgnoringCase(name, "caption"))
            return Value(caption);
        if (ascii::equalIgnoringCase(name, "visible"))
            return Value::boolean(ownVisible);
        // No return follows, so throwMemberMissing has to leave by throwing.
        throwMemberMissing(name);
    }
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& = {}) override {
        if (ascii::equalIgnoringCase(name, "caption"))
            return setCaption(value);
        if (ascii::equalIgnoringCase(name, "visible")) {
            // Stored without a call to wrote, so it makes neither a count nor a notice.
            ownVisible = value.toBool();
            return;
        }
        // Throws whatever the value is, which gives tests a setting that fails with the
        // component's own number and source.
        if (ascii::equalIgnoringCase(name, "refuse"))
            throw Failure(30001, "Refused by the key", "Test.Key");
        throwMemberMissing(name);
    }
    Value callByName(std::string_view name, std::vector<Value>& args) override {
        if (!ascii::equalIgnoringCase(name, "press"))
            throwMemberMissing(name);
        return press(args);
    }

    nlohmann::json describe() const override {
        // The left is a text where a placement gives a number, so it shows at once if the host
        // fails to put its own over it.
        return {{"caption", caption}, {"left", "the component's own left"}};
    }

    // Raises Click with the argument; returns what the handler left in it.
    Value press(std::vector<Value>& args) {
        // Works on a copy that holds exactly one value, so element 0 exists even for empty args
        // and the caller's list stays unchanged. With {49} and an answering sink, args keeps 49
        // and the result is "answered".
        std::vector<Value> clickArgs{args.empty() ? Value() : args[0]};
        // With no handler connected, the argument comes back as it went in.
        if (m_events.raise)
            m_events.raise("Click", clickArgs);
        return clickArgs[0];
    }

    std::string caption;
    bool ownVisible = true;

private:
    void setCaption(const Value& value) {
        // The conversion comes first, so if it throws, the old caption stays and nothing is
        // counted.
        std::string next = value.toText();
        // Has to be compared before the move below empties next. Putting "-1" twice reports true,
        // then false.
        const bool differs = next != caption;
        caption = std::move(next);
        wrote("caption", differs);
    }

    ComponentEvents m_events;
};

// Keeps a shared pointer to what it made, in order of creation, so tests can press a component
// that sits inside a host.
class TestFactory : public ComponentFactory {
public:
    std::shared_ptr<SceneObject> create(const std::string& className,
                                        ComponentEvents events) override {
        // The class name must match exactly, case included. A refusal comes before anything is
        // made, so created gets no entry.
        if (className != "Test.Key")
            throw Failure(429, "ActiveX component can't create object");
        auto component = std::make_shared<TestComponent>(std::move(events));
        created.push_back(component);
        return component;
    }
    std::vector<std::shared_ptr<TestComponent>> created;
};

} // namespace rotavist::platform::test
