// The host's control framework as the control sees it: its own surface and the child objects
// it creates from its inventory.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/core/outside/automation_object.h"
#include "rotavist/core/outside/event_sink.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rotavist {

enum class ChildKind { Label, Shape, Component };

// One visual object of the control with its design geometry (twips) and design settings,
// which the framework applies by property name when it creates the object.
struct ChildDesign {
    std::string name;     // exact name, e.g. "DrehBeschriftung", "Über"
    int index = kNoIndex; // array index or kNoIndex
    ChildKind kind = ChildKind::Label;
    std::string className; // components only, e.g. "TalvorKey.Key"
    float left = 0, top = 0, width = 0, height = 0;
    bool placed = true; // false: the framework gives it no geometry of the control's
    std::vector<std::pair<std::string, Value>> settings;
};

class ControlSite {
public:
    virtual ~ControlSite() = default;
    // The control's own surface: "Width", "Height", "BackColor" and "Picture" by name.
    virtual AutomationObject& surface() = 0;
    // Creates a child object; its placement members ("Left", "Top", "Width", "Height",
    // "Visible") answer by name beside the object's own members. Its events go to sink.
    // Throws Failure when the object cannot be created.
    virtual std::shared_ptr<AutomationObject> createChild(const ChildDesign& design,
                                                          EventSink& sink) = 0;
};

} // namespace rotavist
