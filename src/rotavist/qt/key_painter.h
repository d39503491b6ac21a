// A shift key: its face in the key's colours, raised or sunk, its picture and its caption.
#pragma once

#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/picture_cache.h"
#include "rotavist/qt/twips.h"

#include <QRect>

class QPainter;

namespace rotavist::platform {
class KeyComponent;
}

namespace rotavist::qt {

void paintKey(QPainter& painter, platform::KeyComponent& key, const QRect& rect, TwipsPerPixel tpp,
              PictureCache& pictures, FontCache& fonts);

} // namespace rotavist::qt
