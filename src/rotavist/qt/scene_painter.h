// Paints the scene of one control with a QPainter in the control's pixels: the surface's
// colour and picture, the labels and bars, then the outside components, the shift selection
// on top. Each object's edges lie at its twips ÷ twips per pixel, rounded.
#pragma once

#include "rotavist/platform/framework/scene.h"
#include "rotavist/qt/component_painter.h"
#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/picture_cache.h"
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

    void setTwipsPerPixel(TwipsPerPixel tpp) { m_tpp = tpp; }
    TwipsPerPixel twipsPerPixel() const { return m_tpp; }
    // The scroll position and keyboard cursor of the shift selection's list.
    void setPickerView(PickerView view) { m_pickerView = view; }
    // The installed fonts drawn for the line's font names.
    void setFontSubstitutes(const FontCache::Substitutes& substitutes) {
        m_fonts.setSubstitutes(substitutes);
    }

    // Paints what meets dirty (control pixels); the painter may carry a transform.
    void paint(QPainter& painter, const platform::Scene& scene, const QRect& dirty);

    // The pixels an object paints in, shown or not (empty for an object without a place).
    QRect bounds(const platform::Scene& scene, const platform::Scene::Entry& entry) const;
    // The control's own size in pixels.
    QSize controlSize(const platform::Scene& scene) const;

private:
    void paintSurface(QPainter& painter, const platform::SceneSurface& surface, const QRect& dirty);
    void paintLabel(QPainter& painter, const platform::SceneLabel& label);
    void paintShape(QPainter& painter, const platform::SceneShape& shape);

    PictureCache& m_pictures;
    FontCache m_fonts;
    ComponentPainter m_components;
    TwipsPerPixel m_tpp;
    PickerView m_pickerView;
};

} // namespace rotavist::qt
