// What the scene painter needs of each object between two of its changes: its pixel bounds,
// whether it is shown and the layer it is painted in, in paint order. A small repaint then
// visits only the objects its rectangle meets, without translating every object's twips or
// asking every component what it is. The scene tells the host of each change; the host hands
// it on here, and that is the only time an object is read again.
#pragma once

#include "rotavist/platform/framework/scene.h"
#include "rotavist/qt/twips.h"

#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace rotavist::qt {

class SceneIndex {
public:
    // Labels and bars lie below the components, as windowless objects do; the components
    // that open above the others come last.
    enum class Layer : std::uint8_t { Windowless, Component, OnTop };

    struct Item {
        std::size_t entry = 0; // position in Scene::objects()
        const platform::SceneObject* object = nullptr;
        QRect bounds; // empty for an object without a place
        bool visible = false;
        Layer layer = Layer::Windowless;
    };

    // The pixels an object paints in, shown or not, read from the object now.
    static QRect boundsOf(const platform::Scene::Entry& entry, TwipsPerPixel tpp);

    // Every object is read again at its next use (new pixels per twip).
    void setTwipsPerPixel(TwipsPerPixel tpp);
    // Every object is read again at its next use.
    void clear();

    // The objects in paint order, each with what it had at its last change.
    const std::vector<Item>& inPaintOrder(const platform::Scene& scene);

    // Reads a changed object again; returns the bounds it had before (empty for an object
    // not seen yet). The surface has no item: its bounds are the control's.
    QRect changed(const platform::Scene& scene, const platform::Scene::Entry& entry);

private:
    // Reads every object when the scene's children are others than those indexed.
    void follow(const platform::Scene& scene);
    void read(Item& item, const platform::Scene::Entry& entry) const;

    TwipsPerPixel m_tpp;
    std::vector<Item> m_items;                      // in paint order
    std::vector<std::size_t> m_itemOfEntry;         // position in m_items by position in the scene
    std::optional<std::uint64_t> m_childrenVersion; // of the children indexed
};

} // namespace rotavist::qt
