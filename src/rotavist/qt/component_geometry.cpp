/*
 * Computes pixel rectangles for the footer keys, the header buttons, the picker and the message
 * box, and finds which part a point hits. The hit tests go through the same rectangles as the
 * layout, so what is drawn and what responds stay together. Nothing is stored between calls; each
 * result depends on its arguments and the constants. QRect's right() and bottom() are the last
 * pixel inside, hence the + 1 wherever an outer edge is needed.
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
// A finger's row: 48 pixels at 1280 and 15 twips per pixel.
constexpr double kPickerRowTwips = 720;
constexpr int kDesignWidth = 1280;
constexpr int kPickerRows = 14;      // the panel's height and width in rows
constexpr double kPickerShare = 0.9; // of the control at most
constexpr double kPickerBar = 1.3;   // rows: the keys' bar
constexpr double kPickerKeyWidth = 3.2;

// Rounds each boundary from the origin instead of adding up rounded widths, so neighbours share an
// edge and the last part ends at the full length: 100 pixels in 3 parts break at 33, 67 and 100.
int edge(int origin, int length, int part, int parts) {
    return origin + static_cast<int>(std::lround(static_cast<double>(length) * part / parts));
}

} // namespace

// k counts from 1 to kFooterKeys, which leaves 0 free as footerKeyAt's answer for no key.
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

// i counts from 0 at the left, but positions are worked out from the right. At 15 twips per pixel
// a button is 110 wide with a gap of 8 and a margin of 15, so in a header 1280 wide the last one
// starts at 1155 and the one before it at 1037.
QRect headerButtonRect(const QRect& header, int i, int count, TwipsPerPixel tpp) {
    const int width = pixelLength(kButtonWidth, tpp.x);
    // A header lower than the button caps its height.
    const int height = std::min(header.height(), pixelLength(kButtonHeight, tpp.y));
    const int gap = pixelLength(kButtonGap, tpp.x);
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

// Grows a key to the minimum around its middle and never shrinks it. An odd remainder goes to the
// right and bottom: width 30 with minimum 45 gains 7 on the left and 8 on the right.
QRect touchArea(const QRect& key, int minimum) {
    const int wider = std::max(0, minimum - key.width());
    const int higher = std::max(0, minimum - key.height());
    return key.adjusted(-wider / 2, -higher / 2, wider - wider / 2, higher - higher / 2);
}

int touchedKey(const std::vector<QRect>& keys, const QPoint& point, int minimum) {
    // Squared distance to the key as drawn, 0 inside it; comparing needs no root.
    const auto distance = [&](const QRect& key) {
        const int dx = std::max({key.left() - point.x(), 0, point.x() - key.right()});
        const int dy = std::max({key.top() - point.y(), 0, point.y() - key.bottom()});
        return dx * dx + dy * dy;
    };
    int touched = -1;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        const QRect& key = keys[static_cast<std::size_t>(i)];
        // An empty rectangle must be skipped first, since touchArea would grow it into something
        // that can be hit.
        if (key.isEmpty() || !touchArea(key, minimum).contains(point))
            continue;
        // Grown areas may overlap, so the nearest key wins; at equal distance the earlier one in
        // the list stays.
        if (touched < 0 || distance(key) < distance(keys[static_cast<std::size_t>(touched)]))
            touched = i;
    }
    return touched;
}

// shownRow counts from the top of the visible list, not from the first entry.
QRect PickerLayout::row(int shownRow) const {
    return QRect(list.left(), list.top() + shownRow * rowHeight, list.width(), rowHeight);
}

int pickerRowHeight(int resolutionClass, TwipsPerPixel tpp) {
    // A class of 0 or less falls back to the design width. A class of 1920 scales the row to 720 *
    // 1920 / 1280 = 1080 twips.
    const int width = resolutionClass > 0 ? resolutionClass : kDesignWidth;
    return std::max(1, pixelLength(kPickerRowTwips * width / kDesignWidth, tpp.y));
}

QRect pickerPanel(const QSize& control, const QRect& placed, int rowHeight) {
    // Aims at 14 rows each way, at most 90 percent of the control, but never less than the placed
    // size. Rows of 48 in a control of 1280 by 600, with a smaller placed size, give 672 by 540 at
    // (304, 30).
    const int width =
        std::max(placed.width(), std::min(static_cast<int>(control.width() * kPickerShare),
                                          rowHeight * kPickerRows));
    const int height =
        std::max(placed.height(), std::min(static_cast<int>(control.height() * kPickerShare),
                                           rowHeight * kPickerRows));
    return QRect((control.width() - width) / 2, (control.height() - height) / 2, width, height);
}

PickerLayout pickerLayout(const QRect& panel, int rowHeight, bool rightToLeft) {
    PickerLayout layout;
    layout.rowHeight = std::max(1, rowHeight);
    const int inset = std::max(2, rowHeight / 8);
    const QRect inner = panel.adjusted(inset, inset, -inset, -inset);
    const int title = std::min(inner.height(), layout.rowHeight);
    // The title takes its height first and the bar gets at most what is left, so neither sum goes
    // below zero for a panel with room inside its inset.
    const int bar = std::min(inner.height() - title,
                             static_cast<int>(std::lround(layout.rowHeight * kPickerBar)));
    layout.title = QRect(inner.left(), inner.top(), inner.width(), title);
    const int listHeight = std::max(0, inner.height() - title - bar - inset);
    // Only whole rows are shown, and at least one. A panel of 540 with rows of 48 has an inset of
    // 6, a bar of 62 and 412 left for the list: 8 rows, 384 pixels.
    layout.visibleRows = std::max(1, listHeight / layout.rowHeight);
    layout.list = QRect(inner.left(), inner.top() + title, inner.width(),
                        layout.visibleRows * layout.rowHeight);
    // Capped at a third of the width, so two keys cannot crowd out the status text entirely.
    const int keyWidth = std::min(
        inner.width() / 3, static_cast<int>(std::lround(layout.rowHeight * kPickerKeyWidth)));
    const int keyHeight = bar - inset;
    const int keyTop = inner.bottom() + 1 - keyHeight;
    layout.ok = QRect(inner.right() + 1 - keyWidth, keyTop, keyWidth, keyHeight);
    layout.cancel = QRect(layout.ok.left() - inset - keyWidth, keyTop, keyWidth, keyHeight);
    layout.status =
        QRect(inner.left(), keyTop, layout.cancel.left() - inset - inner.left(), keyHeight);
    // Mirrors the bottom bar within the inner area, so OK lands at the left edge. The title and
    // the list span the full width and need no move.
    if (rightToLeft)
        for (QRect* part : {&layout.ok, &layout.cancel, &layout.status})
            part->moveLeft(inner.left() + inner.right() - part->right());
    return layout;
}

MessageLayout messageLayout(const QSize& control, int rowHeight) {
    MessageLayout layout;
    const int row = std::max(1, rowHeight);
    const int width = std::min(static_cast<int>(control.width() * kPickerShare), row * kPickerRows);
    // Six rows high at most: one for the title, about 1.3 for the key's bar, the rest for the text
    // and insets.
    const int height = std::min(static_cast<int>(control.height() * kPickerShare), row * 6);
    layout.panel =
        QRect((control.width() - width) / 2, (control.height() - height) / 2, width, height);
    const int inset = std::max(2, row / 8);
    const QRect inner = layout.panel.adjusted(inset, inset, -inset, -inset);
    layout.title = QRect(inner.left(), inner.top(), inner.width(), row);
    const int keyHeight = static_cast<int>(std::lround(row * kPickerBar)) - inset;
    const int keyWidth =
        std::min(inner.width() / 2, static_cast<int>(std::lround(row * kPickerKeyWidth)));
    layout.ok = QRect(inner.left() + (inner.width() - keyWidth) / 2, inner.bottom() + 1 - keyHeight,
                      keyWidth, keyHeight);
    // Placed last because it fills what the title and the key leave between them.
    layout.text =
        QRect(inner.left() + inset * 2, layout.title.bottom() + 1 + inset,
              inner.width() - inset * 4, layout.ok.top() - layout.title.bottom() - inset * 2);
    return layout;
}

int pickerEntryAt(const PickerLayout& layout, int firstShown, int entryCount, const QPoint& point) {
    if (!layout.list.contains(point))
        return -1;
    // With firstShown 10 and rows of 48, a touch 100 pixels below the list's top gives 10 + 2 =
    // 12. pickerLayout keeps rowHeight at 1 or more, which this division relies on.
    const int entry = firstShown + (point.y() - layout.list.top()) / layout.rowHeight;
    // Rows below the last entry of a short list count as no hit.
    return entry < entryCount ? entry : -1;
}

} // namespace rotavist::qt
