// The panel's status band: one line in the header's free space, left of the language buttons,
// in a colour that stands out from the header without looking like a button.
#pragma once

#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/twips.h"

#include <QRect>
#include <QString>

class QPainter;

namespace rotavist::qt {

// The free space of a header with count language buttons; empty when there is none.
QRect statusBandRect(const QRect& header, int languageCount, TwipsPerPixel tpp);

class StatusBandPainter {
public:
    void paint(QPainter& painter, const QRect& band, const QString& text, bool rightToLeft);

private:
    FontCache m_fonts;
};

} // namespace rotavist::qt
