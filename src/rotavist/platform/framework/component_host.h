// The host's site of one outside component among the control's child objects: it answers
// the placement members every child has ("Left", "Top", "Width", "Height", "Visible") and
// passes everything else to the component.
#pragma once

#include "rotavist/platform/framework/placement.h"
#include "rotavist/platform/framework/scene_object.h"

#include <memory>
#include <string>

namespace rotavist::platform {

class ComponentHost : public SceneObject {
public:
    // component must not be null.
    explicit ComponentHost(std::shared_ptr<SceneObject> component);
    ~ComponentHost() override;
    ComponentHost(const ComponentHost&) = delete;
    ComponentHost& operator=(const ComponentHost&) = delete;

    const std::shared_ptr<SceneObject>& component() const { return m_component; }
    const Placement& placement() const { return m_placement; }

    // The component's type name.
    std::string typeName() const override { return m_component->typeName(); }

    // By id: the component's members. By name: the placement members here (twips, Double;
    // negative width or height 380), every other name the component's. Failures as the
    // component or the placement raise them.
    Value get(DispId id, const std::vector<Value>& index = {}) override;
    void put(DispId id, const Value& value, const std::vector<Value>& index = {}) override;
    Value call(DispId id, std::vector<Value>& args) override;
    Value getByName(std::string_view name, const std::vector<Value>& index = {}) override;
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& index = {}) override;
    Value callByName(std::string_view name, std::vector<Value>& args) override;

    // Placement members counted here, every other member by the component.
    int writeCount(std::string_view member) const override;
    void resetWriteCounts() override;

    // The component's description with the placement members added.
    nlohmann::json describe() const override;

private:
    std::shared_ptr<SceneObject> m_component;
    Placement m_placement;
};

} // namespace rotavist::platform
