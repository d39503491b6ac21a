#include "rotavist/qt/title_painter.h"

#include "rotavist/platform/components/vws_index_component.h"
#include "rotavist/qt/paint_basics.h"
#include "rotavist/qt/text_fit.h"

#include <QPainter>

namespace rotavist::qt {

void paintTitle(QPainter& painter, platform::VWSIndexComponent& title, const QRect& rect,
                TwipsPerPixel tpp, FontCache& fonts) {
    const QColor background = qtColour(longMember(title, "BackColor", 0xFFFFFF));
    painter.fillRect(rect, background);
    // 0..2 left, centre, right; 3..5 the same mirrored, for right-to-left languages.
    const auto alignment = longMember(title, "Alignment", 0);
    const Qt::Alignment horizontal = alignment == 1 || alignment == 4   ? Qt::AlignHCenter
                                     : alignment == 2 || alignment == 3 ? Qt::AlignRight
                                                                        : Qt::AlignLeft;
    const QFont& design = fonts.font(title.font(), tpp.y, dpiOf(painter));
    // The label has no text colour of its own: it stands out from whatever background it got.
    painter.setPen(background.lightness() > 150 ? kDark : kLight);
    const int margin = pixelLength(kBevelTwips * 6, tpp.x);
    const QRect area = rect.adjusted(margin, 0, -margin, 0);
    drawFittedText(painter, area, horizontal,
                   fitText(design, qtText(title.caption()), area.width(), painter.device()), design,
                   true);
}

} // namespace rotavist::qt
