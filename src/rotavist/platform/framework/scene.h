// The host's control framework as a scene of plain objects: the control's surface and the
// labels, bars and components it creates. The Qt host paints it, `rotavist show` prints it,
// tests look at it.
#pragma once

#include "rotavist/core/outside/control_site.h"
#include "rotavist/platform/framework/component_factory.h"
#include "rotavist/platform/framework/scene_object.h"
#include "rotavist/platform/framework/scene_surface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rotavist::platform {

class Scene : public ControlSite {
public:
    // One child object. The surface has an entry of its own with an empty name (no child
    // may have one), kind Component and class "UserControl".
    struct Entry {
        std::string name;
        int index = kNoIndex;
        ChildKind kind = ChildKind::Label;
        std::string className;
        std::shared_ptr<SceneObject> object;
        // Where a component's events go; emptied when the child leaves the scene.
        std::shared_ptr<EventSink*> sink;
        bool isSurface() const { return name.empty(); }
    };

    explicit Scene(ComponentFactory& factory);
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SceneSurface& surface() override { return *m_surface; }
    const SceneSurface& surface() const { return *m_surface; }
    const Entry& surfaceEntry() const { return m_surfaceEntry; }

    // Creates the object, gives it its design geometry (unless child.placed is false) and its
    // design settings in order, and forgets those writes: they are its initial state. A
    // setting "A.B" writes member B of the object that member A holds (e.g. "Font.Size").
    // A component's events go to sink; an array element's index comes first among the event
    // arguments as a 16-bit integer, as the platform passes it for object arrays.
    // Throws Failure 5 for an empty name or an index outside 0..32767, 360 ("Object already
    // loaded") when the name and index exist already or the name is used with and without an
    // index, the factory's failure for a component, and the failure of a geometry value or
    // setting; each description begins with the object's name ("DrehBalken(2).Width: ...").
    std::shared_ptr<AutomationObject> createChild(const ChildDesign& child,
                                                  EventSink& sink) override;

    // The control is gone: every child object leaves the scene, its events reach no sink any
    // more (also where someone still holds it) and its name is free for the next control.
    void removeChildren();

    // The object by name (without regard to ASCII case) and index, or nullptr.
    SceneObject* find(std::string_view name, int index = kNoIndex) const;
    const Entry* findEntry(std::string_view name, int index = kNoIndex) const;
    // Every child object in creation order.
    const std::vector<Entry>& objects() const { return m_entries; }
    // Changes whenever a child is made or the children are removed: what a viewer keeps of
    // the children, by entry, holds while it stays the same.
    std::uint64_t childrenVersion() const { return m_childrenVersion; }

    // Called after a write changed what an object shows, with its entry (the surface entry
    // for the surface). A write of the value already shown calls nothing.
    void setChangeListener(std::function<void(const Entry&)> listener) {
        m_listener = std::move(listener);
    }

    // {"control": {width, height, backColor, picture}, "objects": {"Name" or "Name(i)": ...}}
    nlohmann::json describe() const;

    // "Name" or "Name(i)", as objects are shown and named in failures.
    static std::string displayName(std::string_view name, int index);

private:
    std::shared_ptr<SceneObject> makeObject(const ChildDesign& child,
                                            const std::shared_ptr<EventSink*>& sink);
    void checkNewName(const ChildDesign& child) const;
    void notify(std::size_t entry) const;

    ComponentFactory& m_factory;
    std::shared_ptr<SceneSurface> m_surface;
    Entry m_surfaceEntry;
    std::vector<Entry> m_entries;
    std::uint64_t m_childrenVersion = 0;
    std::function<void(const Entry&)> m_listener;
};

} // namespace rotavist::platform
