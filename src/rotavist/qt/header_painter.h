// The header band: one button per language, the current one lit.
#pragma once

#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/twips.h"

#include <QRect>

class QPainter;

namespace rotavist::platform {
class HeaderComponent;
}

namespace rotavist::qt {

void paintHeader(QPainter& painter, const platform::HeaderComponent& header, const QRect& rect,
                 TwipsPerPixel tpp, FontCache& fonts);

} // namespace rotavist::qt
