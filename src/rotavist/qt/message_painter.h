// A message of the control drawn for a finger, as the shift selection is drawn: the panel
// dimmed behind it, a framed box with a title line, the text at the selection's row size and
// a large OK key.
#pragma once

#include "rotavist/qt/component_geometry.h"
#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/twips.h"

#include <QString>

class QPainter;

namespace rotavist::qt {

class MessagePainter {
public:
    void paint(QPainter& painter, const QRect& control, const MessageLayout& layout,
               const QString& title, const QString& text, const QString& ok, double textPixels,
               TwipsPerPixel tpp, bool rightToLeft);

private:
    FontCache m_fonts;
};

} // namespace rotavist::qt
