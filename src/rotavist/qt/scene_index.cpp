/*
 * Keeps a flat list of a scene's objects in paint order, with pixel bounds and visibility worked
 * out ahead of painting. Both public ways in, inPaintOrder and changed, go through follow, which
 * rebuilds the list when the scene's children version differs from the one indexed. Between
 * rebuilds an item is refreshed only by changed, so a move or a hiding that is not reported there
 * leaves stale bounds in the list.
 */
#include "rotavist/qt/scene_index.h"

#include "rotavist/platform/framework/component_host.h"
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/framework/scene_shape.h"
#include "rotavist/qt/component_painter.h"

#include <algorithm>

namespace rotavist::qt {

namespace {

// What the scene made for a child of each kind (Scene::makeObject), without a cast that
// searches the class hierarchy.
const platform::Placement& placementOf(const platform::Scene::Entry& entry) {
    switch (entry.kind) {
    case ChildKind::Label:
        return static_cast<const platform::SceneLabel&>(*entry.object).placement();
    case ChildKind::Shape:
        return static_cast<const platform::SceneShape&>(*entry.object).placement();
    case ChildKind::Component:
        break;
    }
    return static_cast<const platform::ComponentHost&>(*entry.object).placement();
}

// A component's kind never changes, so neither does its layer.
SceneIndex::Layer layerOf(const platform::Scene::Entry& entry) {
    if (entry.kind != ChildKind::Component)
        return SceneIndex::Layer::Windowless;
    const auto& host = static_cast<const platform::ComponentHost&>(*entry.object);
    return ComponentPainter::paintsOnTop(host) ? SceneIndex::Layer::OnTop
                                               : SceneIndex::Layer::Component;
}

} // namespace

QRect SceneIndex::boundsOf(const platform::Scene::Entry& entry, TwipsPerPixel tpp) {
    return pixelRect(placementOf(entry), tpp);
}

void SceneIndex::setTwipsPerPixel(TwipsPerPixel tpp) {
    m_tpp = tpp;
    clear();
}

void SceneIndex::clear() {
    // Dropping the version is what forces the rebuild: an empty optional equals no version number,
    // not even 0.
    m_items.clear();
    m_itemOfEntry.clear();
    m_childrenVersion.reset();
}

const std::vector<SceneIndex::Item>& SceneIndex::inPaintOrder(const platform::Scene& scene) {
    follow(scene);
    return m_items;
}

QRect SceneIndex::changed(const platform::Scene& scene, const platform::Scene::Entry& entry) {
    const auto& objects = scene.objects();
    // The position comes from the entry's address, so it must be the element inside objects()
    // itself. The surface, or a copy of an entry, gives an empty rectangle.
    if (objects.empty() || &entry < objects.data() || &entry >= objects.data() + objects.size())
        return {};
    const auto position = static_cast<std::size_t>(&entry - objects.data());
    QRect before;
    // The old bounds are taken before follow, which may overwrite them. After children came or
    // went another object can stand at this position, so the pointer must match too.
    if (position < m_itemOfEntry.size() &&
        m_items[m_itemOfEntry[position]].object == entry.object.get())
        before = m_items[m_itemOfEntry[position]].bounds;
    follow(scene);
    read(m_items[m_itemOfEntry[position]], entry);
    return before;
}

void SceneIndex::follow(const platform::Scene& scene) {
    if (m_childrenVersion == scene.childrenVersion())
        return;
    const auto& objects = scene.objects();
    m_items.assign(objects.size(), Item{});
    for (std::size_t i = 0; i < objects.size(); ++i) {
        m_items[i].entry = i;
        m_items[i].object = objects[i].object.get();
        m_items[i].layer = layerOf(objects[i]);
        read(m_items[i], objects[i]);
    }
    // A stable sort keeps the scene's own order within a layer. For entries OnTop, Windowless,
    // Component the items come out as entries 1, 2, 0, and m_itemOfEntry becomes 2, 0, 1.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const Item& a, const Item& b) { return a.layer < b.layer; });
    m_itemOfEntry.assign(objects.size(), 0);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_itemOfEntry[m_items[i].entry] = i;
    m_childrenVersion = scene.childrenVersion();
}

void SceneIndex::read(Item& item, const platform::Scene::Entry& entry) const {
    const auto& placement = placementOf(entry);
    item.bounds = pixelRect(placement, m_tpp);
    item.visible = placement.visible;
}

} // namespace rotavist::qt
