// Creates the outside visual components by class name ("TalvorKey.Key", ...). The scene
// creates a component for each component entry of the control's inventory.
#pragma once

#include "rotavist/platform/framework/scene_object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rotavist::platform {

// How a component raises an event: the scene binds it to the control's event sink with the
// child's name and array index.
struct ComponentEvents {
    std::function<void(std::string_view event, std::vector<Value>& args)> raise;
};

class ComponentFactory {
public:
    virtual ~ComponentFactory() = default;
    // Throws Failure 429 ("ActiveX component can't create object") for an unknown class.
    virtual std::shared_ptr<SceneObject> create(const std::string& className,
                                                ComponentEvents events) = 0;
};

} // namespace rotavist::platform
