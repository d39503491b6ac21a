// Draws the outside components the control hosts (shift keys, footer, header, the title
// label and the shift selection), each by its own painter, in the colours, captions and
// pictures the control gave them.
#pragma once

#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/picker_painter.h"
#include "rotavist/qt/picture_cache.h"
#include "rotavist/qt/twips.h"

#include <QRect>

class QPainter;

namespace rotavist::platform {
class ComponentHost;
}

namespace rotavist::qt {

class ComponentPainter {
public:
    ComponentPainter(PictureCache& pictures, FontCache& fonts);

    // Paints the component of a host at its pixel rectangle; an unknown component type gets a
    // plain frame with its type name.
    void paint(QPainter& painter, const platform::ComponentHost& host, const QRect& rect,
               TwipsPerPixel tpp, const PickerView& picker);

    // True for the components drawn above everything else.
    static bool paintsOnTop(const platform::ComponentHost& host);

private:
    void paintOther(QPainter& painter, const platform::ComponentHost& host, const QRect& rect,
                    TwipsPerPixel tpp);

    PictureCache& m_pictures;
    FontCache& m_fonts;
};

} // namespace rotavist::qt
