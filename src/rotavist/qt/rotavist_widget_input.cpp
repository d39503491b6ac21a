// The operator's input on the widget: presses on keys, footer keys, the header's language
// buttons and the shift selection, the number keys and the shift selection's own keys.
#include "rotavist/qt/rotavist_widget.h"

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/platform/components/footer_component.h"
#include "rotavist/platform/components/header_component.h"
#include "rotavist/platform/components/key_component.h"
#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/qt/component_geometry.h"
#include "rotavist/qt/text_direction.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace rotavist::qt {

namespace {

using child::kShiftKeys;
// One wheel notch moves the list by this many rows; wheelEvent multiplies it by the notches
// turned.
constexpr int kWheelRows = 3;

// A failure of a component's event goes no further than the input that raised it.
template <class Action> void guarded(const char* what, Action action) {
    // Just these two exception types end here, as a line on standard error. Another type passes
    // through to the caller, so a new kind of failure needs its own catch.
    try {
        action();
    } catch (const Failure& failure) {
        std::cerr << "rotavist: " << what << ": " << failure.description() << " ("
                  << failure.number() << ")\n";
    } catch (const std::invalid_argument& missing) {
        std::cerr << "rotavist: " << what << ": " << missing.what() << "\n";
    }
}

// Null when the scene object is not a component's host, such as a label or a bar, so callers test
// the result before reading a placement.
const platform::ComponentHost* hostOf(const platform::Scene::Entry& entry) {
    return dynamic_cast<const platform::ComponentHost*>(entry.object.get());
}

} // namespace

// Takes the first visible host in scene order that carries a shift selection. The rectangle handed
// out is the panel layoutPicker worked out, not the host's placement, and rect stays untouched
// when nothing is found.
platform::ShiftSelectComponent* RotavistWidget::shownPicker(QRect* rect) const {
    for (const auto& entry : m_host.scene().objects()) {
        const auto* host = hostOf(entry);
        if (host == nullptr || !host->placement().visible)
            continue;
        if (auto* picker = dynamic_cast<platform::ShiftSelectComponent*>(host->component().get())) {
            if (rect != nullptr)
                *rect = m_pickerView.panel;
            return picker;
        }
    }
    return nullptr;
}

// Fills in the row height, the reading direction, the panel and the text size. The drawing layout,
// the hit tests and the drag arithmetic read these stored values, and dragPicker divides by the
// row height, so this has to run before any of them.
void RotavistWidget::layoutPicker(const QRect& placed) {
    const auto tpp = twipsPerPixel();
    const int rowHeight = pickerRowHeight(m_host.context().resolution().resolutionClass, tpp);
    m_pickerView.rowHeight = rowHeight;
    m_pickerView.rightToLeft = readsRightToLeft(m_host);
    m_pickerView.panel = pickerPanel(controlPixelSize(), placed, rowHeight);
    // The rows' text is as large as the shift keys' captions.
    m_pickerView.textPixels = rowHeight * 0.5;
    // Shift key 1 stands for all of them. With 20 twips to the point, a size of 12 at 15 twips per
    // pixel gives 12 × 20 / 15 = 16 pixels, while a row height of 40 would cap the text at 28.
    // Without that key, or with a size of 0, half the row height stays.
    if (const auto* entry = m_host.scene().findEntry("SchichtTaste", 1))
        if (const auto* host = hostOf(*entry))
            if (auto* key = dynamic_cast<platform::KeyComponent*>(host->component().get()))
                if (key->font().size > 0)
                    m_pickerView.textPixels = std::min(
                        rowHeight * 0.7, key->font().size * 20.0 / static_cast<double>(tpp.y));
}

PickerLayout RotavistWidget::shownPickerLayout() const {
    QRect rect;
    if (shownPicker(&rect) == nullptr)
        return {};
    return pickerLayout(rect, m_pickerView.rowHeight, m_pickerView.rightToLeft);
}

// Starts the view afresh for a newly opened list, so that no cursor or scroll position is carried
// over from the last showing.
void RotavistWidget::pickerOpened(platform::ShiftSelectComponent& picker) {
    // The list opens on the entry shown now, if it has one.
    m_pickerView.firstShown = 0;
    m_pickerView.cursor = -1;
    std::string chosen;
    // A selection text that cannot be read leaves chosen empty, and then no entry is marked.
    try {
        chosen = picker.getByName("SelectionText").toText();
    } catch (const Failure&) {
    }
    const auto& entries = picker.entries();
    // The loop does not stop at a match, so of several entries with the same selection the last
    // one gets the cursor.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!chosen.empty() && entries[i].selection == chosen)
            m_pickerView.cursor = static_cast<int>(i);
    scrollPicker(0);
}

void RotavistWidget::updatePicker() {
    QRect rect;
    if (shownPicker(&rect) != nullptr)
        update(rect);
}

// Moves the first row shown by a number of rows. Zero has a meaning of its own: the list moves
// just far enough to bring the cursor into view, while any other step leaves the cursor where it
// is, even out of sight.
void RotavistWidget::scrollPicker(int by) {
    QRect rect;
    auto* picker = shownPicker(&rect);
    if (picker == nullptr)
        return;
    const auto layout = pickerLayout(rect, m_pickerView.rowHeight, m_pickerView.rightToLeft);
    const int count = static_cast<int>(picker->entries().size());
    int first = m_pickerView.firstShown + by;
    if (by == 0 && m_pickerView.cursor >= 0) {
        // Keep the cursor in sight.
        first = std::min(first, m_pickerView.cursor);
        // With 8 visible rows, the cursor on entry 10 and the list at 0, first becomes 10 - 8 + 1
        // = 3, so entries 3 to 10 show.
        first = std::max(first, m_pickerView.cursor - layout.visibleRows + 1);
    }
    // With 20 entries and 8 visible rows, first stays within 0 to 12. A list shorter than the
    // panel gets an upper bound of 0 instead of a negative one, which std::clamp must not be
    // given.
    m_pickerView.firstShown = std::clamp(first, 0, std::max(0, count - layout.visibleRows));
    update(rect);
}

void RotavistWidget::movePickerCursor(int by) {
    auto* picker = shownPicker();
    if (picker == nullptr)
        return;
    const int count = static_cast<int>(picker->entries().size());
    if (count == 0)
        return;
    // Without a cursor, a step down counts from just before the list and a step up from just
    // behind it: Down marks entry 0, Up the last one, and a page of 8 down marks entry 7.
    const int from = m_pickerView.cursor < 0 ? (by > 0 ? -1 : count) : m_pickerView.cursor;
    m_pickerView.cursor = std::clamp(from + by, 0, count - 1);
    scrollPicker(0);
}

void RotavistWidget::answerPicker(const std::string& answer) {
    auto* picker = shownPicker();
    if (picker == nullptr)
        return;
    // The repaint is requested before the answer, because updatePicker finds nothing to repaint if
    // the answer hides the shift selection.
    updatePicker();
    guarded("shift selection", [&] { m_host.answerShiftSelection(answer); });
}

// Does nothing when no entry is marked, when the cursor lies beyond the present entries or when
// the entry is not readable; the shift selection then stays open.
void RotavistWidget::answerCursor(platform::ShiftSelectComponent& picker) {
    const int cursor = m_pickerView.cursor;
    if (cursor < 0 || cursor >= static_cast<int>(picker.entries().size()))
        return;
    const auto& entry = picker.entries()[static_cast<std::size_t>(cursor)];
    if (entry.readable)
        answerPicker(entry.selection);
}

// Returning false for a point outside the panel lets pressAt go on to the components around it.
// Cancel and OK act on the press itself, the list only on release.
bool RotavistWidget::pressPicker(platform::ShiftSelectComponent& picker, const QRect& rect,
                                 const QPoint& point) {
    if (!rect.contains(point))
        return false;
    const auto layout = pickerLayout(rect, m_pickerView.rowHeight, m_pickerView.rightToLeft);
    if (layout.cancel.contains(point)) {
        answerPicker("");
    } else if (layout.ok.contains(point)) {
        answerCursor(picker);
    } else if (layout.list.contains(point)) {
        // Chosen on release, unless the finger moves the list first.
        m_listPress = {true, false, point, m_pickerView.firstShown};
    }
    return true; // the panel takes every press inside it
}

// Uses the press that pressPicker stored; moves without one, or after the shift selection has
// gone, are ignored.
void RotavistWidget::dragPicker(const QPoint& point) {
    if (!m_listPress.down || shownPicker() == nullptr)
        return;
    const int moved = point.y() - m_listPress.at.y();
    // A press becomes a drag after a third of a row, but at least 4 pixels: 12 pixels for a row
    // height of 36. Once dragging, the threshold no longer applies, so the list also follows the
    // finger back to its start.
    if (!m_listPress.dragging && std::abs(moved) < std::max(4, m_pickerView.rowHeight / 3))
        return;
    m_listPress.dragging = true;
    // The list follows the finger, a row for every row's height moved.
    const int rows =
        static_cast<int>(std::lround(static_cast<double>(moved) / m_pickerView.rowHeight));
    // Counted from the row shown when the press began, so rounding does not add up from move to
    // move. At a row height of 40, a finger 90 pixels lower gives 2 rows, and a list pressed at 5
    // goes to 3.
    const int first = m_listPress.firstShown - rows;
    scrollPicker(first - m_pickerView.firstShown);
}

void RotavistWidget::releasePicker(const QPoint& point) {
    // The stored press is copied and cleared first, so that each way out of this method leaves no
    // press behind for later mouse moves.
    const ListPress press = m_listPress;
    m_listPress = {};
    QRect rect;
    auto* picker = shownPicker(&rect);
    if (!press.down || press.dragging || picker == nullptr)
        return;
    const auto layout = pickerLayout(rect, m_pickerView.rowHeight, m_pickerView.rightToLeft);
    const int entry = pickerEntryAt(layout, m_pickerView.firstShown,
                                    static_cast<int>(picker->entries().size()), point);
    if (entry < 0)
        return;
    m_pickerView.cursor = entry;
    updatePicker();
    // A greyed entry is only marked, so that its reason can be read.
    answerCursor(*picker);
}

void RotavistWidget::pressAt(const QPoint& point) {
    // A message takes every press: only its OK key does something.
    if (!m_messages.empty()) {
        if (shownMessageLayout().ok.contains(point))
            dismissMessage();
        return;
    }
    QRect pickerRect;
    // An open shift selection takes only the presses inside its panel; any other press still
    // reaches the components below.
    if (auto* picker = shownPicker(&pickerRect))
        if (pressPicker(*picker, pickerRect, point))
            return;
    const auto tpp = twipsPerPixel();
    const auto& objects = m_host.scene().objects();
    bool onComponent = false;
    // The topmost object first: components lie above labels and bars.
    for (auto entry = objects.rbegin(); entry != objects.rend(); ++entry) {
        const auto* host = hostOf(*entry);
        if (host == nullptr || !host->placement().visible)
            continue;
        const QRect rect = pixelRect(host->placement(), tpp);
        if (!rect.contains(point))
            continue;
        // Set for every visible component under the point, also one that takes no presses. The
        // search then goes on to lower objects, but pressNearKey is ruled out.
        onComponent = true;
        auto* component = host->component().get();
        if (dynamic_cast<platform::KeyComponent*>(component)) {
            guarded("key", [&] { m_host.pressShiftKey(entry->index); });
            return;
        }
        if (dynamic_cast<platform::FooterComponent*>(component)) {
            const int k = footerKeyAt(rect, point);
            if (k > 0)
                guarded("footer", [&] { m_host.pressFooterKey(k); });
            return;
        }
        if (auto* header = dynamic_cast<platform::HeaderComponent*>(component)) {
            const auto& languages = header->languages().languages();
            const int i = headerButtonAt(rect, static_cast<int>(languages.size()), tpp, point);
            if (i >= 0) {
                // The code is copied, so it stays valid even if selecting the language changes the
                // list it came from.
                const std::string code = languages[static_cast<std::size_t>(i)].code;
                guarded("header", [&] { m_host.selectLanguage(code); });
            }
            return;
        }
    }
    // Only free space, never another component, lends itself to a key.
    if (!onComponent)
        pressNearKey(point);
}

// keys and indexes grow together, one pair for each visible shift key.
void RotavistWidget::pressNearKey(const QPoint& point) {
    std::vector<QRect> keys;
    std::vector<int> indexes;
    for (const auto& entry : m_host.scene().objects()) {
        const auto* host = hostOf(entry);
        if (host == nullptr || !host->placement().visible ||
            dynamic_cast<platform::KeyComponent*>(host->component().get()) == nullptr)
            continue;
        keys.push_back(pixelRect(host->placement(), twipsPerPixel()));
        indexes.push_back(entry.index);
    }
    // touched is a position among the visible keys, not a key number. If key 1 is hidden and key 2
    // comes first, position 0 has to be turned into 2 through indexes.
    const int touched = touchedKey(keys, point);
    if (touched >= 0)
        guarded("key", [&] { m_host.pressShiftKey(indexes[static_cast<std::size_t>(touched)]); });
}

bool RotavistWidget::pressKey(int key) {
    if (!m_messages.empty()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            dismissMessage();
        return true; // nothing else reaches the panel meanwhile
    }
    // Keys not handled in the switch go on to the footer and shift keys below, even while the
    // shift selection is open.
    if (shownPicker() != nullptr) {
        switch (key) {
        case Qt::Key_Escape:
            answerPicker("");
            return true;
        case Qt::Key_Up:
            movePickerCursor(-1);
            return true;
        case Qt::Key_Down:
            movePickerCursor(1);
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            QRect rect;
            shownPicker(&rect);
            const int page =
                pickerLayout(rect, m_pickerView.rowHeight, m_pickerView.rightToLeft).visibleRows;
            movePickerCursor(key == Qt::Key_PageUp ? -page : page);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The key counts as used even if answerCursor finds nothing to answer.
            answerCursor(*shownPicker());
            return true;
        default:
            break;
        }
    }
    // Qt numbers the function keys consecutively, so F3 gives 2 + 1 = footer key 3.
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFooterKeys)
        return pressFooterKey(key - Qt::Key_F1 + 1);
    if (key < Qt::Key_1 || key >= Qt::Key_1 + kShiftKeys)
        return false;
    const int k = key - Qt::Key_1 + 1;
    const auto* entry = m_host.scene().findEntry("SchichtTaste", k);
    const auto* host = entry ? hostOf(*entry) : nullptr;
    // False hands the key back to keyPressEvent when this shift key is not on show.
    if (host == nullptr || !host->placement().visible)
        return false;
    if (dynamic_cast<platform::KeyComponent*>(host->component().get()))
        guarded("key", [&] { m_host.pressShiftKey(k); });
    return true;
}

// True means that a visible footer was there to take the key, not that the key did anything: a
// failure caught by guarded also ends in true.
bool RotavistWidget::pressFooterKey(int k) {
    for (const auto& entry : m_host.scene().objects()) {
        const auto* host = hostOf(entry);
        if (host == nullptr || !host->placement().visible)
            continue;
        if (dynamic_cast<platform::FooterComponent*>(host->component().get())) {
            guarded("footer", [&] { m_host.pressFooterKey(k); });
            return true;
        }
    }
    return false;
}

void RotavistWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressAt(event->position().toPoint());
    event->accept();
}

void RotavistWidget::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        dragPicker(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void RotavistWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        releasePicker(event->position().toPoint());
    QWidget::mouseReleaseEvent(event);
}

void RotavistWidget::keyPressEvent(QKeyEvent* event) {
    // QWidget's handler ignores a key it has no use for, which lets the parent widget see it.
    if (!pressKey(event->key()))
        QWidget::keyPressEvent(event);
}

void RotavistWidget::wheelEvent(QWheelEvent* event) {
    QRect rect;
    if (shownPicker(&rect) == nullptr || !rect.contains(event->position().toPoint())) {
        QWidget::wheelEvent(event);
        return;
    }
    // Qt reports 120 for one notch, positive when the wheel turns away from the user. A delta of
    // 240 gives 2 notches and moves the list 6 rows towards its start, hence the minus sign.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        scrollPicker(-notches * kWheelRows);
    event->accept();
}

} // namespace rotavist::qt
