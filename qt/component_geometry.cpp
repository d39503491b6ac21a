/*
 * Computes where the footer keys, header buttons and picker parts lie, and which of them a point
 * hits. The hit tests ask the same rectangle functions or the same PickerLayout that give the
 * positions, so a hit cannot drift from the geometry. No state is kept: a result follows from the
 * rectangle and scale passed in. Footer keys count from 1 with 0 for a miss; header buttons and
 * picker entries count from 0 with -1 for a miss.
 */
#include "rotavist/qt/component_geometry.h"

#include <algorithm>
#include <cmath>

namespace rotavist::qt {

namespace {

// Sizes of the components' own parts, in twips so they follow the resolution class.
constexpr double kButtonHeight = 600;
constexpr double kButtonWidth = 1650;
constexpr double kButtonGap = 120;
constexpr double kButtonMargin = 225;
constexpr double kPickerTitle = 390;
constexpr double kPickerRow = 330;
constexpr double kPickerCancel = 450;
constexpr double kPickerCancelWidth = 1500;
constexpr double kPickerInset = 60;

// Rounds each boundary from the origin instead of adding up rounded widths, so neighbours share an
// edge and the last one ends exactly at the full length. A length of 100 in 3 parts has edges at
// 0, 33, 67 and 100.
int edge(int origin, int length, int part, int parts) {
    return origin + static_cast<int>(std::lround(static_cast<double>(length) * part / parts));
}

} // namespace

QRect footerKeyRect(const QRect& footer, int k) {
    const int x0 = edge(footer.left(), footer.width(), k - 1, kFooterKeys);
    const int x1 = edge(footer.left(), footer.width(), k, kFooterKeys);
    return QRect(x0, footer.top(), x1 - x0, footer.height());
}

int footerKeyAt(const QRect& footer, const QPoint& point) {
    if (!footer.contains(point))
        return 0;
    for (int k = 1; k <= kFooterKeys; ++k)
        if (footerKeyRect(footer, k).contains(point))
            return k;
    return 0;
}

QRect headerButtonRect(const QRect& header, int i, int count, TwipsPerPixel tpp) {
    const int width = pixelLength(kButtonWidth, tpp.x);
    const int height = std::min(header.height(), pixelLength(kButtonHeight, tpp.y));
    const int gap = pixelLength(kButtonGap, tpp.x);
    // QRect::right() is the last pixel inside, hence the + 1. Buttons are placed from the right:
    // in a header from 0 to 1000 with margin 15, width 110 and gap 8, the last of three starts at
    // 875, the one before it at 757.
    const int right = header.right() + 1 - pixelLength(kButtonMargin, tpp.x);
    const int fromRight = count - 1 - i;
    const int x = right - width - fromRight * (width + gap);
    const int y = header.top() + (header.height() - height) / 2;
    return QRect(x, y, width, height);
}

int headerButtonAt(const QRect& header, int count, TwipsPerPixel tpp, const QPoint& point) {
    for (int i = 0; i < count; ++i)
        if (headerButtonRect(header, i, count, tpp).contains(point))
            return i;
    return -1;
}

QRect PickerLayout::row(int shownRow) const {
    return QRect(list.left(), list.top() + shownRow * rowHeight, list.width(), rowHeight);
}

PickerLayout pickerLayout(const QRect& panel, TwipsPerPixel tpp) {
    PickerLayout layout;
    const int inset = pixelLength(kPickerInset, tpp.x);
    const QRect inner = panel.adjusted(inset, inset, -inset, -inset);
    const int title = std::min(inner.height(), pixelLength(kPickerTitle, tpp.y));
    // The title takes its height first and the cancel button what is left, so a low panel shrinks
    // the button before the title.
    const int cancel = std::min(inner.height() - title, pixelLength(kPickerCancel, tpp.y));
    // At least one pixel, because the row count below and pickerEntryAt() divide by it.
    layout.rowHeight = std::max(1, pixelLength(kPickerRow, tpp.y));
    layout.title = QRect(inner.left(), inner.top(), inner.width(), title);
    const int listHeight = std::max(0, inner.height() - title - cancel - inset);
    // The list is cut to whole rows: 100 pixels with rows of 22 show 4 rows and make it 88 high.
    layout.visibleRows = std::max(1, listHeight / layout.rowHeight);
    layout.list = QRect(inner.left(), inner.top() + title, inner.width(),
                        layout.visibleRows * layout.rowHeight);
    const int cancelWidth = std::min(inner.width(), pixelLength(kPickerCancelWidth, tpp.x));
    layout.cancel =
        QRect(inner.right() + 1 - cancelWidth, inner.bottom() + 1 - cancel, cancelWidth, cancel);
    return layout;
}

int pickerEntryAt(const PickerLayout& layout, int firstShown, int entryCount, const QPoint& point) {
    if (!layout.list.contains(point))
        return -1;
    // With firstShown 5, the list's top at 40 and rows of 22, a point at y 90 lies in shown row 2,
    // entry 7. Rows below the last entry count as a miss.
    const int entry = firstShown + (point.y() - layout.list.top()) / layout.rowHeight;
    return entry < entryCount ? entry : -1;
}

} // namespace rotavist::qt
