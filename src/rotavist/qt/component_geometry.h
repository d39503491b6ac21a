// Where the parts of the outside components lie inside their own rectangle (footer keys,
// the header's language buttons, the rows of the shift selection), in pixels, shared by the
// painter and the hit test so a press lands on what is drawn.
#pragma once

#include "rotavist/core/outside/footer_members.h"
#include "rotavist/qt/twips.h"

#include <QRect>

#include <vector>

namespace rotavist::qt {

inline constexpr int kFooterKeys = members::footer::kKeyCount;

// Footer key k (1..11): the footer's width in eleven equal parts.
QRect footerKeyRect(const QRect& footer, int k);
// The footer key under a point, 0 for none.
int footerKeyAt(const QRect& footer, const QPoint& point);

// Language button i (0..count-1) of the header, the last at the right edge.
QRect headerButtonRect(const QRect& header, int i, int count, TwipsPerPixel tpp);
// The button under a point, -1 for none.
int headerButtonAt(const QRect& header, int count, TwipsPerPixel tpp, const QPoint& point);

// Keys too small for a finger take presses in the free space around them: each key's touch area
// is its drawn rectangle grown, centred, to at least kTouchMinimumPixels each way, and a point
// in two such areas goes to the nearer key, so no area takes a neighbour's drawn key. 34 pixels
// are 9 mm at the 0.26 mm pixel of a 10.4-inch 800 x 600 panel, the smallest the line runs on.
inline constexpr int kTouchMinimumPixels = 34;
QRect touchArea(const QRect& key, int minimum = kTouchMinimumPixels);
// The index of the key whose touch area holds the point, the nearer when two do; -1 for none.
int touchedKey(const std::vector<QRect>& keys, const QPoint& point,
               int minimum = kTouchMinimumPixels);

// The shift selection as the host draws it, sized for a finger on a touch panel: rows of at
// least 48 pixels at 1280 (the same share of the screen at the other widths), centred on the
// control, whatever the small place the control gave the component.
int pickerRowHeight(int resolutionClass, TwipsPerPixel tpp);
QRect pickerPanel(const QSize& control, const QRect& placed, int rowHeight);

// The panel's parts: a title line, the list of entries, and a bar with the status line and
// the Cancel and OK keys; right to left the bar is mirrored, OK then at the left.
struct PickerLayout {
    QRect title;
    QRect list;
    QRect status;
    QRect cancel;
    QRect ok;
    int rowHeight = 1;
    int visibleRows = 1;
    // Row r of the list as shown, counted from the first row shown.
    QRect row(int shownRow) const;
};
PickerLayout pickerLayout(const QRect& panel, int rowHeight, bool rightToLeft = false);
// The entry under a point given the first entry shown, or -1.
int pickerEntryAt(const PickerLayout& layout, int firstShown, int entryCount, const QPoint& point);

// A message drawn as the shift selection is: a framed panel centred on the control with a
// title line, the text, and an OK key at least as large as the selection's keys.
struct MessageLayout {
    QRect panel;
    QRect title;
    QRect text;
    QRect ok;
};
MessageLayout messageLayout(const QSize& control, int rowHeight);

} // namespace rotavist::qt
