/*
 * Draws the shift selection panel back to front: frame, title bar, the rows that fit, a scroll
 * track when entries are left over, then the status text and the two keys. Rectangles come from
 * pickerLayout, while texts and entries are read from the component and the scroll and cursor
 * positions from the view. The cursor decides both which row is highlighted and whether OK is
 * drawn as available. The reading direction swaps the text insets, the side of the scroll track
 * and the alignment.
 */
#include "rotavist/qt/picker_painter.h"

#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/qt/component_geometry.h"
#include "rotavist/qt/paint_basics.h"
#include "rotavist/qt/text_direction.h"
#include "rotavist/qt/text_fit.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace rotavist::qt {

namespace {

// Also the text colour of an unreadable row under the cursor, which keeps it apart from the light
// text of a readable one there.
const QColor kRowChosen(0xCF, 0xDE, 0xF3);
const QColor kRowCursor(0x2F, 0x6F, 0xC8);

const QString kFieldSeparator = QStringLiteral(" \u00B7 ");

// One line at the reading direction's start, fitted as every text of the panel is.
void drawInDirection(QPainter& painter, const QRect& area, const QString& text, const QFont& font,
                     bool rightToLeft) {
    FittedText fitted = fitText(font, text, area.width(), painter.device());
    // Replaces the direction that came with the fitted text, so a row of digits alone follows the
    // panel like its neighbours.
    fitted.rightToLeft = rightToLeft;
    drawFittedText(painter, area, rightToLeft ? Qt::AlignRight : Qt::AlignLeft, fitted, font, true);
}

} // namespace

// Lays everything out inside rect; view.panel is not read here. The painter's layout direction,
// pen and font are changed and not restored, so a caller that goes on painting with it must set or
// save its own.
void paintPicker(QPainter& painter, platform::ShiftSelectComponent& picker, const QRect& rect,
                 TwipsPerPixel tpp, const PickerView& view, FontCache& fonts) {
    const int bevel = pixelLength(kBevelTwips, tpp.x);
    painter.fillRect(rect, kPanelFace);
    paintBevel(painter, rect, bevel, kLight, kDark);
    const bool rtl = view.rightToLeft;
    const PickerLayout layout = pickerLayout(rect, view.rowHeight, rtl);
    const int dpi = dpiOf(painter);
    const int margin = bevel * 3;
    // The direction is set, not guessed from each text: a row of digits alone would otherwise
    // read left to right beside rows that begin with an Arabic word. Qt::AlignLeft is the
    // reading direction's start under it.
    painter.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    const int start = Qt::AlignLeft | Qt::AlignVCenter;

    painter.fillRect(layout.title, kPanelTitle);
    painter.setPen(kLight);
    const std::string machine = textMember(picker, "MachineName");
    // The separator is added only together with a machine name, so a title without one does not
    // end in a dangling dot.
    QString title = qtText(picker.word("Title"));
    if (!machine.empty())
        title += kFieldSeparator + keptInOrder(qtText(machine), rtl);
    drawInDirection(painter, layout.title.adjusted(margin, 0, -margin, 0), title,
                    fonts.uiFont(view.textPixels, true, dpi), rtl);

    const auto& entries = picker.entries();
    const std::string chosen = textMember(picker, "SelectionText");
    const QFont& rowFont = fonts.uiFont(view.textPixels, false, dpi);
    const QFont& reasonFont = fonts.uiFont(view.textPixels * 0.6, false, dpi);
    for (int shown = 0; shown < layout.visibleRows; ++shown) {
        // Rows on screen count from 0, entries from firstShown: with firstShown 4, the third row
        // shows entry 6. The loop stops at the first index outside the list, which leaves the
        // remaining rows as bare panel.
        const int index = view.firstShown + shown;
        if (index < 0 || index >= static_cast<int>(entries.size()))
            break;
        const auto& entry = entries[static_cast<std::size_t>(index)];
        const QRect row = layout.row(shown);
        QColor text = entry.readable ? kDark : kDisabledText;
        // The cursor is tested first, so a row that is both chosen and under the cursor gets the
        // cursor's colour.
        if (index == view.cursor) {
            painter.fillRect(row, kRowCursor);
            text = entry.readable ? kLight : kRowChosen;
        } else if (!chosen.empty() && entry.selection == chosen) {
            painter.fillRect(row, kRowChosen);
        }
        // A hairline between rows: each is a target of its own.
        painter.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), kPanelFace.darker(110));
        // The scroll track lies at the reading direction's end.
        const QRect textArea =
            rtl ? row.adjusted(margin * 2, 0, -margin, 0) : row.adjusted(margin, 0, -margin * 2, 0);
        // This same string is drawn and then measured below, so the reason's offset matches the
        // order of fields on screen.
        const QString shownText = fieldsKeptInOrder(qtText(entry.text), kFieldSeparator, rtl);
        painter.setPen(text);
        drawInDirection(painter, textArea, shownText, rowFont, rtl);
        if (!entry.readable) {
            // Greyed, with the reason after it.
            const int used =
                QFontMetrics(rowFont, painter.device()).horizontalAdvance(shownText) + margin * 2;
            // The reason gets what is left past the row's text in reading direction. With a text
            // area 300 wide and used at 120, it keeps 180, cut from the left edge, or from the
            // right edge when right to left.
            const QRect reasonArea =
                rtl ? textArea.adjusted(0, 0, -used, 0) : textArea.adjusted(used, 0, 0, 0);
            painter.setFont(reasonFont);
            // A row text wider than its area makes reasonArea's width negative; the elision is
            // then given 0 instead.
            painter.drawText(reasonArea, start,
                             QFontMetrics(reasonFont, painter.device())
                                 .elidedText(keptInOrder(qtText(entry.reason), rtl), Qt::ElideRight,
                                             std::max(0, reasonArea.width())));
        }
    }
    // Where the list stands when it holds more than it shows.
    const int total = static_cast<int>(entries.size());
    if (total > layout.visibleRows) {
        const QRect track(rtl ? layout.list.left() : layout.list.right() - margin,
                          layout.list.top(), margin, layout.list.height());
        painter.fillRect(track, kPanelFace.darker(115));
        // The thumb's share of the track is the share of entries visible, but no less than two
        // margins, so it stays visible in a long list. 5 of 20 rows on a track 200 high give 50.
        const int length = std::max(margin * 2, track.height() * layout.visibleRows / total);
        // Multiplies before dividing, as integer division first would lose the position. In that
        // example firstShown 6 gives 150 * 6 / 15 = 60, and the last position, 15, gives 150,
        // which puts the thumb's end at the track's end.
        const int top = track.top() + (track.height() - length) * view.firstShown /
                                          std::max(1, total - layout.visibleRows);
        painter.fillRect(QRect(track.left(), top, track.width(), length), kPanelTitle);
    }

    // The rows leave their own text colour and perhaps the reason font on the painter, so both are
    // set anew.
    painter.setPen(kDark);
    painter.setFont(fonts.uiFont(view.textPixels * 0.7, false, dpi));
    painter.drawText(layout.status, start | Qt::TextWordWrap, qtText(picker.status()));
    // The range test must come before the index: a cursor of -1, or one past a list that has
    // shrunk, only makes OK unavailable.
    const bool choosable = view.cursor >= 0 && view.cursor < total &&
                           entries[static_cast<std::size_t>(view.cursor)].readable;
    const QFont& keyFont = fonts.uiFont(view.textPixels, true, dpi);
    paintPanelKey(painter, layout.cancel, qtText(picker.word("Cancel")), true, bevel, keyFont);
    paintPanelKey(painter, layout.ok, qtText(picker.word("OK")), choosable, bevel, keyFont);
}

} // namespace rotavist::qt
