// The title label: its caption on its own background, aligned as the control asked.
#pragma once

#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/twips.h"

#include <QRect>

class QPainter;

namespace rotavist::platform {
class VWSIndexComponent;
}

namespace rotavist::qt {

void paintTitle(QPainter& painter, platform::VWSIndexComponent& title, const QRect& rect,
                TwipsPerPixel tpp, FontCache& fonts);

} // namespace rotavist::qt
