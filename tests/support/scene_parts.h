// The line's objects and components in a scene, found by name and index the way the tests
// look at them; a missing one throws rather than crashing the test.
#pragma once

#include "rotavist/platform/components/key_component.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/platform/framework/scene.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace rotavist::testing {

template <class T>
T& sceneObject(const platform::Scene& scene, const std::string& name, int index = kNoIndex) {
    auto* found = dynamic_cast<T*>(scene.find(name, index));
    if (!found)
        throw std::runtime_error("no such object in the scene: " + name);
    return *found;
}

// The component an object of the scene hosts.
template <class T>
T& scenePart(const platform::Scene& scene, const std::string& name, int index = kNoIndex) {
    return dynamic_cast<T&>(*sceneObject<platform::ComponentHost>(scene, name, index).component());
}

// The shift keys SchichtTaste(1) to (8) shown pressed, in key order.
inline std::vector<int> pressedKeys(const platform::Scene& scene) {
    std::vector<int> pressed;
    for (int k = 1; k <= 8; ++k)
        if (scenePart<platform::KeyComponent>(scene, "SchichtTaste", k).pressed())
            pressed.push_back(k);
    return pressed;
}

} // namespace rotavist::testing
