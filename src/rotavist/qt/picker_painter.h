// The shift selection: a framed panel with its title, one row per shift, the reason beside
// each unreadable one, the status line and Cancel and OK.
#pragma once

#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/twips.h"

#include <QRect>

class QPainter;

namespace rotavist::platform {
class ShiftSelectComponent;
}

namespace rotavist::qt {

// What the host adds to the shift selection: where its panel lies (control pixels), how high
// its rows are and how large their text (the shift keys' captions), which entry its list
// shows first, which one the cursor is on (-1: none) and whether the panel reads right to
// left.
struct PickerView {
    QRect panel;
    int rowHeight = 48;
    double textPixels = 27;
    int firstShown = 0;
    int cursor = -1;
    bool rightToLeft = false;
};

void paintPicker(QPainter& painter, platform::ShiftSelectComponent& picker, const QRect& rect,
                 TwipsPerPixel tpp, const PickerView& view, FontCache& fonts);

} // namespace rotavist::qt
