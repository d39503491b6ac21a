// The shift selection as the host draws it on a touch panel: rows a finger can hit, a list
// that follows a dragging finger and the wheel, large Cancel and OK keys, greyed entries that
// cannot be chosen.
#include "rotavist_widget_fixture.h"

#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/line/operator_action.h"

#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace rotavist::qt::testing {
namespace {

// Opens the selection with key 8 and judges the outcome by two things: whether the component's
// placement is still visible, and what the control wrote to its variable since the opening.
class PickerTest : public RotavistWidgetFixture {
protected:
    // The sheet must exist before start, and the language is switched before key 8, so that the
    // selection is opened in it. A failed ASSERT leaves this function alone; the calling test goes
    // on.
    void open(std::vector<std::pair<std::string, Value>> variables = {},
              const char* language = nullptr) {
        writeShift(1, {"01:00:00"});
        start(std::move(variables));
        if (language != nullptr) {
            host->perform(platform::parseOperatorAction(std::string("language:") + language));
            settle();
        }
        widget->pressKey(Qt::Key_8);
        settle();
        // Taken after settle, so that writes made while opening do not count as an answer.
        writesAtOpen = host->variables().writes().size();
        ASSERT_TRUE(site().placement().visible);
    }
    platform::ComponentHost& site() {
        return dynamic_cast<platform::ComponentHost&>(*host->scene().find("VRXShiftSelect"));
    }
    const platform::ShiftSelectComponent& picker() {
        return dynamic_cast<const platform::ShiftSelectComponent&>(*site().component());
    }
    // buttons is the state after the event: the left button for press and move, none for the
    // release.
    void mouse(QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons) {
        QMouseEvent event(type, point, widget->mapToGlobal(point), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget.get(), &event);
    }
    // The selection text the control wrote since the selection was offered.
    std::string answered() {
        // Marks that nothing was written, as distinct from an empty selection being written; of
        // several writes the last one counts.
        std::string text = "(none)";
        const auto& writes = host->variables().writes();
        for (std::size_t i = writesAtOpen; i < writes.size(); ++i)
            if (writes[i].name == "tr1<.dateforarchive>")
                text = writes[i].value.toText();
        return text;
    }
    std::size_t writesAtOpen = 0;
};

TEST_F(PickerTest, RowsAndKeysAreSizedForAFingerAtEachScreenWidth) {
    struct Case {
        std::int16_t resolution;
        int rowHeight;
    };
    // The heights follow the screen width: 48 * 1024 / 1280 = 38.4, expected as 38, and 48 * 800 /
    // 1280 = 30.
    for (const Case c : {Case{1280, 48}, Case{1024, 38}, Case{800, 30}}) {
        SCOPED_TRACE(c.resolution);
        host.reset();
        open({{"parameter<.aufloesung>", Value(c.resolution)}});
        const PickerLayout layout = widget->shownPickerLayout();
        EXPECT_EQ(layout.rowHeight, c.rowHeight);
        EXPECT_GE(layout.visibleRows, 8) << "the current shifts at a glance";
        for (const QRect& key : {layout.cancel, layout.ok}) {
            EXPECT_GE(key.height(), c.rowHeight);
            EXPECT_GE(key.width(), 3 * c.rowHeight);
        }
        EXPECT_TRUE(QRect(QPoint(0, 0), widget->size()).contains(layout.ok));
        EXPECT_FALSE(layout.ok.intersects(layout.cancel));
        widget->pressKey(Qt::Key_Escape);
        settle();
        // The widget was built on the host, so it has to go before the next round resets the host.
        widget.reset();
    }
}

TEST_F(PickerTest, DraggingScrollsTheListWithoutChoosing) {
    open();
    const PickerLayout layout = widget->shownPickerLayout();
    // Row 6 dragged up by three rows ends on row 3, still inside the list, and brings entry 3 to
    // the top.
    const QPoint from = layout.row(6).center();
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, from - QPoint(0, 3 * layout.rowHeight), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, from - QPoint(0, 3 * layout.rowHeight), Qt::NoButton);
    settle();
    EXPECT_EQ(widget->pickerFirstShown(), 3);
    EXPECT_TRUE(site().placement().visible) << "a drag chooses nothing";
    EXPECT_EQ(answered(), "(none)");

    // A tap then chooses the entry under it.
    const std::string underTap = picker().entries()[3].selection;
    // The list now starts at entry 3, so screen row 0 shows entries()[3].
    click(layout.row(0).center());
    settle();
    EXPECT_FALSE(site().placement().visible);
    EXPECT_EQ(answered(), underTap);
}

TEST_F(PickerTest, WheelScrollsTheList) {
    open();
    const QPoint inside = widget->shownPickerLayout().row(2).center();
    // The angle is in eighths of a degree: -120 is one notch of a usual wheel, turned down the
    // list, and moves it by three entries.
    QWheelEvent wheel(inside, widget->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget.get(), &wheel);
    EXPECT_EQ(widget->pickerFirstShown(), 3);
}

TEST_F(PickerTest, OkAnswersTheEntryTheCursorIsOn) {
    open();
    // The first Down puts the cursor on entry 0, the second on entry 1.
    widget->pressKey(Qt::Key_Down);
    widget->pressKey(Qt::Key_Down);
    const std::string underCursor = picker().entries()[1].selection;
    click(widget->shownPickerLayout().ok.center());
    settle();
    EXPECT_FALSE(site().placement().visible);
    EXPECT_EQ(answered(), underCursor);
}

TEST_F(PickerTest, AnUnreadableArchivedSheetIsShownButCannotBeChosen) {
    line.write("drives/d/Archiv/VRX/dM1_261222_01.csv", "no sheet at all\n");
    open();
    const auto& entries = picker().entries();
    // The newest archived shift, listed right after the current shifts.
    const auto unreadable = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
        // The selection turns the file name's date round: 26 12 22 and shift 01 of dM1_261222_01
        // become 22 12 26 01.
        return entry.selection == "22122601";
    });
    ASSERT_NE(unreadable, entries.end());
    EXPECT_TRUE(unreadable[-1].selection.size() == 1) << "after the current shifts";
    EXPECT_FALSE(unreadable->readable);
    EXPECT_EQ(unreadable->reason, "B7 holds no date");
    EXPECT_NE(picker().status().find(", 1 cannot be read"), std::string::npos) << picker().status();

    // An entry's index can serve as its screen row because the list has not been scrolled.
    const QRect row =
        widget->shownPickerLayout().row(static_cast<int>(unreadable - entries.begin()));
    const QColor before = pixel(painted(), row.left() + 20, row.center().y());
    click(row.center());
    settle();
    EXPECT_TRUE(site().placement().visible) << "a greyed entry is only marked";
    EXPECT_NE(pixel(painted(), row.left() + 20, row.center().y()), before) << "marked";
    // Enter and the OK key are both tried on the marked entry; neither may close the selection or
    // write an answer.
    widget->pressKey(Qt::Key_Return);
    click(widget->shownPickerLayout().ok.center());
    settle();
    EXPECT_TRUE(site().placement().visible);
    EXPECT_EQ(answered(), "(none)");
}

// Columns of a row where something other than the row's background is painted.
std::vector<int> inkedColumns(const QImage& frame, const QRect& row) {
    // The background is sampled at the row's middle, two pixels down, so no text may lie there.
    // The scan leaves out the edges: a row from 100 to 147 is read from y 102 to 145.
    const QColor background = pixel(frame, row.center().x(), row.top() + 2);
    std::vector<int> columns;
    for (int x = row.left(); x <= row.right(); ++x)
        for (int y = row.top() + 2; y < row.bottom() - 1; ++y)
            if (pixel(frame, x, y) != background) {
                // One hit is enough for a column. Columns come out ascending, so front is the
                // leftmost ink and back the rightmost.
                columns.push_back(x);
                break;
            }
    return columns;
}

// English runs through the same checks with the opposite outcome, so a layout that ignored the
// language would fail one of the two rounds.
TEST_F(PickerTest, InArabicEveryPartIsLaidOutRightToLeft) {
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        host.reset();
        open({}, language);
        const bool rtl = std::string(language) == "ar";
        const PickerLayout layout = widget->shownPickerLayout();
        // The bar is mirrored: OK at the reading direction's end, the status line at its start.
        EXPECT_EQ(layout.ok.left() < layout.cancel.left(), rtl);
        EXPECT_EQ(layout.cancel.left() < layout.status.left(), rtl);

        const QImage frame = painted();
        // The ink must keep out of the third of the width opposite its starting side.
        const int third = layout.list.width() / 3;
        const int track = layout.rowHeight / 2; // the scroll track beside the rows
        for (const QRect& part : {layout.title, layout.row(0), layout.row(1), layout.row(7)}) {
            // Trimmed on both sides, so the track stays out of the ink whichever side it lies on.
            const std::vector<int> ink = inkedColumns(frame, part.adjusted(track, 0, -track, 0));
            ASSERT_FALSE(ink.empty()) << "the text is drawn";
            // Every row, the ones holding only digits too, starts at the same side.
            if (rtl)
                EXPECT_GT(ink.front(), part.left() + third) << "right aligned";
            else
                EXPECT_LT(ink.back(), part.right() - third) << "left aligned";
        }
        widget->pressKey(Qt::Key_Escape);
        settle();
        widget.reset();
    }
}

} // namespace
} // namespace rotavist::qt::testing
