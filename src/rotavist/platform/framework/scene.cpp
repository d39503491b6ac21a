/*
 * Builds child objects from their designs, keeps them in creation order and passes their change
 * notices to one listener. createChild checks the name, makes the object, applies geometry and
 * settings, and only then adds the entry and connects the notices, so a child that fails leaves no
 * entry. Component events reach the sink through a shared pointer cell that removeChildren
 * empties. Entries are removed only all together, which keeps the positions held by the change
 * listeners valid.
 */
#include "rotavist/platform/framework/scene.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/framework/scene_shape.h"

#include <cstdint>

namespace rotavist::platform {

namespace {

// The largest signed 16-bit value, since an element's index is passed to event handlers in that
// type.
constexpr int kLargestIndex = 32767;

// A failure raised while an object was created, with the object (and member) named first.
Failure named(const std::string& what, const Failure& failure) {
    // Number and source stay as they were, so handlers that test the number are not affected by
    // the longer text.
    return Failure(failure.number(), what + ": " + failure.description(), failure.source());
}

// "A.B.C": member C of the object that member B of the object that member A holds.
void applySetting(SceneObject& object, const std::string& setting, const Value& value) {
    // For "Font.Size" the loop reads member "Font", makes the object it holds the new target and
    // leaves "Size" in rest for the final write. Without a dot the loop is skipped and the write
    // goes to object itself.
    AutomationObject* target = &object;
    std::shared_ptr<AutomationObject> hold; // keeps an intermediate object alive
    std::string_view rest = setting;
    for (auto dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        // The next object is fetched before the assignment releases the previous one, so target is
        // still alive during the call.
        hold = target->getByName(rest.substr(0, dot)).object();
        if (!hold)
            throw standardFailure(err::kObjectNotSet);
        target = hold.get();
        rest.remove_prefix(dot + 1);
    }
    target->putByName(rest, value);
}

// Binds a component's events to the control's sink under the child's name; once the child has
// left the scene its events go nowhere.
ComponentEvents bindEvents(std::shared_ptr<EventSink*> target, std::string name, int index) {
    // The cell is shared rather than the sink captured directly, because the component keeps this
    // callback and may call it after the child has been removed.
    return {[target = std::move(target), name = std::move(name), index](std::string_view event,
                                                                        std::vector<Value>& args) {
        EventSink* sink = *target;
        if (sink == nullptr)
            return;
        if (index == kNoIndex) {
            sink->raiseEvent(name, index, event, args);
            return;
        }
        std::vector<Value> withIndex;
        withIndex.reserve(args.size() + 1);
        // The narrowing loses nothing, as checkNewName admits no index above 32767.
        withIndex.emplace_back(static_cast<std::int16_t>(index));
        withIndex.insert(withIndex.end(), args.begin(), args.end());
        // The handler may resize withIndex, so the loop after this call checks both lengths. For
        // args {a, b} the handler sees {index, a, b}; positions 1 and 2 are copied back, and a
        // change to the index itself is dropped.
        sink->raiseEvent(name, index, event, withIndex);
        // Arguments go by reference: what the handler wrote goes back to the component.
        for (std::size_t i = 0; i < args.size() && i + 1 < withIndex.size(); ++i)
            args[i] = withIndex[i + 1];
    }};
}

} // namespace

Scene::Scene(ComponentFactory& factory)
    : m_factory(factory), m_surface(std::make_shared<SceneSurface>()),
      m_surfaceEntry{"", kNoIndex, ChildKind::Component, "UserControl", m_surface, nullptr} {
    // m_listener is looked up at each notice, so a listener set or replaced later takes effect
    // without touching the surface.
    m_surface->setChangeListener([this] {
        if (m_listener)
            m_listener(m_surfaceEntry);
    });
}

// The control may hold its children (and the surface) longer than the scene lives.
Scene::~Scene() {
    m_surface->setChangeListener({});
    removeChildren();
}

void Scene::removeChildren() {
    for (const Entry& entry : m_entries) {
        // The listener captures this scene and a position in m_entries, so it must be gone before
        // the entries are cleared.
        entry.object->setChangeListener({});
        if (entry.sink)
            *entry.sink = nullptr;
    }
    m_entries.clear();
    // Counted up even when there were no children, so a viewer may refresh once more than needed.
    ++m_childrenVersion;
}

std::string Scene::displayName(std::string_view name, int index) {
    std::string out(name);
    if (index != kNoIndex)
        out += "(" + std::to_string(index) + ")";
    return out;
}

const Scene::Entry* Scene::findEntry(std::string_view name, int index) const {
    // The index must match exactly: looking up an array's name without an index finds none of its
    // elements.
    for (const Entry& entry : m_entries)
        if (entry.index == index && ascii::equalIgnoringCase(entry.name, name))
            return &entry;
    return nullptr;
}

SceneObject* Scene::find(std::string_view name, int index) const {
    const Entry* entry = findEntry(name, index);
    return entry ? entry->object.get() : nullptr;
}

void Scene::checkNewName(const ChildDesign& child) const {
    const std::string shown = displayName(child.name, child.index);
    if (child.name.empty())
        throw Failure(err::kInvalidProcedureCall, standardDescription(err::kInvalidProcedureCall) +
                                                      " (a child object needs a name)");
    if (child.index != kNoIndex && (child.index < 0 || child.index > kLargestIndex))
        throw Failure(err::kInvalidProcedureCall,
                      shown + ": " + standardDescription(err::kInvalidProcedureCall));
    for (const Entry& entry : m_entries) {
        if (!ascii::equalIgnoringCase(entry.name, child.name))
            continue;
        // With "Bar(0)" present, "bar(1)" is accepted, "BAR(0)" is the same element, and a plain
        // "Bar" clashes because a name is either an array or a single object.
        const bool sameElement = entry.index == child.index;
        const bool arrayClash = (entry.index == kNoIndex) != (child.index == kNoIndex);
        if (sameElement || arrayClash)
            throw Failure(err::kObjectAlreadyLoaded, shown + ": Object already loaded");
    }
}

std::shared_ptr<SceneObject> Scene::makeObject(const ChildDesign& child,
                                               const std::shared_ptr<EventSink*>& sink) {
    switch (child.kind) {
    case ChildKind::Label:
        return std::make_shared<SceneLabel>();
    case ChildKind::Shape:
        return std::make_shared<SceneShape>();
    case ChildKind::Component:
        break;
    }
    // Labels and shapes have returned by now, so sink is used for components only.
    auto component = m_factory.create(child.className, bindEvents(sink, child.name, child.index));
    if (!component)
        throw standardFailure(err::kObjectNotSet);
    return std::make_shared<ComponentHost>(std::move(component));
}

std::shared_ptr<AutomationObject> Scene::createChild(const ChildDesign& child, EventSink& sink) {
    checkNewName(child);
    const std::string shown = displayName(child.name, child.index);
    std::shared_ptr<SceneObject> object;
    // Made before the object, since the factory receives the event callback during creation.
    // Events raised while the settings are applied can therefore already reach the sink.
    auto target = std::make_shared<EventSink*>(&sink);
    try {
        object = makeObject(child, target);
    } catch (const Failure& failure) {
        throw named(shown, failure);
    }
    std::vector<std::pair<std::string, Value>> design;
    if (child.placed)
        design = {{"Left", Value(static_cast<double>(child.left))},
                  {"Top", Value(static_cast<double>(child.top))},
                  {"Width", Value(static_cast<double>(child.width))},
                  {"Height", Value(static_cast<double>(child.height))}};
    // Settings follow the geometry, so a setting that names "Width" overrides the design width.
    design.insert(design.end(), child.settings.begin(), child.settings.end());
    for (const auto& [member, value] : design) {
        try {
            applySetting(*object, member, value);
        } catch (const Failure& failure) {
            throw named(shown + "." + member, failure);
        }
    }
    // Must come after the last design write and before the object is handed out, or initial values
    // would count as writes by the control.
    object->resetWriteCounts();

    m_entries.push_back(
        {child.name, child.index, child.kind, child.className, object, std::move(target)});
    ++m_childrenVersion;
    // The position is captured instead of a reference to the entry, because push_back may move the
    // entries when the vector grows.
    const std::size_t at = m_entries.size() - 1;
    // Connected only now, so the design writes above do not reach the scene's listener.
    object->setChangeListener([this, at] { notify(at); });
    return object;
}

void Scene::notify(std::size_t entry) const {
    if (m_listener)
        m_listener(m_entries[entry]);
}

nlohmann::json Scene::describe() const {
    nlohmann::json objects = nlohmann::json::object();
    // Keys keep the spelling given at creation. checkNewName rules out equal names, so no entry
    // overwrites another.
    for (const Entry& entry : m_entries)
        objects[displayName(entry.name, entry.index)] = entry.object->describe();
    return {{"control", m_surface->describe()}, {"objects", std::move(objects)}};
}

} // namespace rotavist::platform
