// Paints the scene of one control with a QPainter in the control's pixels: the surface's
// colour and picture, the labels and bars, then the outside components, the shift selection
// on top. Each object's edges lie at its twips ÷ twips per pixel, rounded; a repaint of a part
// paints only the objects that meet it, from what each had at its last change.
#pragma once

#include "rotavist/platform/framework/scene.h"
#include "rotavist/qt/component_painter.h"
#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/picture_cache.h"
#include "rotavist/qt/scene_index.h"
#include "rotavist/qt/twips.h"

#include <QRect>
#include <QSize>

class QPainter;

namespace rotavist::platform {
class SceneLabel;
class SceneShape;
class SceneSurface;
} // namespace rotavist::platform

namespace rotavist::qt {

class ScenePainter {
public:
    explicit ScenePainter(PictureCache& pictures);

    void setTwipsPerPixel(TwipsPerPixel tpp) {
        m_tpp = tpp;
        m_index.setTwipsPerPixel(tpp);
    }
    TwipsPerPixel twipsPerPixel() const { return m_tpp; }
    // The scroll position and keyboard cursor of the shift selection's list.
    void setPickerView(PickerView view) { m_pickerView = view; }
    // The installed fonts drawn for the line's font names.
    void setFontSubstitutes(const FontCache::Substitutes& substitutes) {
        m_fonts.setSubstitutes(substitutes);
    }

    // Paints what meets dirty (control pixels); the painter may carry a transform.
    void paint(QPainter& painter, const platform::Scene& scene, const QRect& dirty);
    // The scene says an object changed: returns the pixels it covered before and those it
    // covers now, both to be painted again.
    struct Change {
        QRect before;
        QRect now;
    };
    Change objectChanged(const platform::Scene& scene, const platform::Scene::Entry& entry);
    // The next paint reads every object afresh, as the first one does.
    void forgetObjects() { m_index.clear(); }

    // The pixels an object paints in, shown or not (empty for an object without a place).
    QRect bounds(const platform::Scene& scene, const platform::Scene::Entry& entry) const;
    // The control's own size in pixels.
    QSize controlSize(const platform::Scene& scene) const;

private:
    void paintSurface(QPainter& painter, const platform::SceneSurface& surface, const QRect& dirty);
    void paintLabel(QPainter& painter, const platform::SceneLabel& label, const QRect& rect);
    void paintShape(QPainter& painter, const platform::SceneShape& shape, const QRect& rect);

    PictureCache& m_pictures;
    FontCache m_fonts;
    ComponentPainter m_components;
    TwipsPerPixel m_tpp;
    SceneIndex m_index;
    PickerView m_pickerView;
};

} // namespace rotavist::qt
