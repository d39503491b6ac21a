// The footer band: its keys raised when in use, flat and dim when not.
#pragma once

#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/picture_cache.h"
#include "rotavist/qt/twips.h"

#include <QRect>

class QPainter;

namespace rotavist::platform {
class FooterComponent;
}

namespace rotavist::qt {

void paintFooter(QPainter& painter, const platform::FooterComponent& footer, const QRect& rect,
                 TwipsPerPixel tpp, PictureCache& pictures, FontCache& fonts);

} // namespace rotavist::qt
