// The common ground of the outside components: every member is written once, by name, and
// a dispatch id is only another way to reach it; events leave through the scene's binding.
#pragma once

#include "rotavist/platform/framework/component_factory.h"
#include "rotavist/platform/framework/scene_object.h"

#include <span>
#include <string_view>
#include <vector>

namespace rotavist::platform {

struct DispatchMember {
    DispId id;
    std::string_view name;
};

class ComponentObject : public SceneObject {
public:
    // By id: the member of that id, by name. An id not in the table throws Failure 438.
    Value get(DispId id, const std::vector<Value>& index = {}) override;
    void put(DispId id, const Value& value, const std::vector<Value>& index = {}) override;
    Value call(DispId id, std::vector<Value>& args) override;

protected:
    ComponentObject(std::span<const DispatchMember> members, ComponentEvents events)
        : m_members(members), m_events(std::move(events)) {}

    // Raises an event; the arguments are passed by reference, as the platform does.
    void raise(std::string_view event, std::vector<Value>& args);

private:
    std::span<const DispatchMember> m_members;
    ComponentEvents m_events;
    const DispatchMember* find(DispId id) const;
};

// Throws Failure 450 unless exactly `count` arguments (or index values) were given.
void requireArguments(std::string_view member, const std::vector<Value>& args, std::size_t count);

} // namespace rotavist::platform
