/*
 * Draws one hosted component by finding its run-time type and handing it, with its pixel
 * rectangle, to the matching paint function. The picture and font caches are borrowed by
 * reference, so they must outlive the painter. What no branch recognises falls through to a framed
 * type name.
 */
#include "rotavist/qt/component_painter.h"

#include "rotavist/platform/components/footer_component.h"
#include "rotavist/platform/components/header_component.h"
#include "rotavist/platform/components/key_component.h"
#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/components/vws_index_component.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/qt/footer_painter.h"
#include "rotavist/qt/header_painter.h"
#include "rotavist/qt/key_painter.h"
#include "rotavist/qt/paint_basics.h"
#include "rotavist/qt/title_painter.h"

#include <QPainter>

#include <algorithm>

namespace rotavist::qt {

ComponentPainter::ComponentPainter(PictureCache& pictures, FontCache& fonts)
    : m_pictures(pictures), m_fonts(fonts) {}

bool ComponentPainter::paintsOnTop(const platform::ComponentHost& host) {
    // The cast yields null for a null pointer too, so a host without a component counts as not on
    // top.
    return dynamic_cast<const platform::ShiftSelectComponent*>(host.component().get()) != nullptr;
}

void ComponentPainter::paint(QPainter& painter, const platform::ComponentHost& host,
                             const QRect& rect, TwipsPerPixel tpp, const PickerView& picker) {
    auto* component = host.component().get();
    painter.save();
    // Intersecting keeps a clip the caller has set; restore() then gives back that clip, the pen
    // and the font.
    painter.setClipRect(rect, Qt::IntersectClip);
    if (auto* key = dynamic_cast<platform::KeyComponent*>(component))
        paintKey(painter, *key, rect, tpp, m_pictures, m_fonts);
    else if (auto* footer = dynamic_cast<platform::FooterComponent*>(component))
        paintFooter(painter, *footer, rect, tpp, m_pictures, m_fonts);
    else if (auto* header = dynamic_cast<platform::HeaderComponent*>(component))
        paintHeader(painter, *header, rect, tpp, m_fonts);
    else if (auto* title = dynamic_cast<platform::VWSIndexComponent*>(component))
        paintTitle(painter, *title, rect, tpp, m_fonts);
    else if (auto* selection = dynamic_cast<platform::ShiftSelectComponent*>(component))
        paintPicker(painter, *selection, rect, tpp, picker, m_fonts);
    else
        paintOther(painter, host, rect, tpp);
    painter.restore();
}

void ComponentPainter::paintOther(QPainter& painter, const platform::ComponentHost& host,
                                  const QRect& rect, TwipsPerPixel tpp) {
    painter.setPen(kDisabledText);
    // QPainter's outline reaches one pixel past the width and height given, so without the -1 the
    // right and bottom edges would be clipped away.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    // Half the rectangle's height, capped at 300 twips: at 15 twips per pixel the cap is 20
    // pixels, so a height of 30 gives 15 and a height of 60 gives 20.
    painter.setFont(
        m_fonts.uiFont(std::min(rect.height() * 0.5, 300 / tpp.y * 1.0), false, dpiOf(painter)));
    painter.drawText(rect, Qt::AlignCenter, qtText(host.typeName()));
}

} // namespace rotavist::qt
