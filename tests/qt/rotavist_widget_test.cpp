/*
 * Drives the widget as an operator or the line would, by clicks, keys and files changed on disk,
 * and checks the outcome in the window's pixels, in the host's scene and in the host's records of
 * variables, messages and reports. A typical test writes its sheets, calls start(), acts, and then
 * calls settle() so that pending work and painting are done before painted() grabs the window. Row
 * 1's bar is the common gauge: at 1280 pixels its last pixel is 727 for one hour of four and 1085
 * for three of four. A changed shift or a reread sheet therefore shows as a jump between these two
 * numbers.
 */
#include "rotavist_widget_fixture.h"

#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/framework/scene_shape.h"
#include "rotavist/platform/framework/scene_surface.h"
#include "rotavist/platform/line/line_simulator.h"
#include "rotavist/qt/component_geometry.h"
#include "rotavist/qt/font_cache.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
// Header-only: marks an event as the window system's own.
#include <QtTest/qtestspontaneevent.h>

namespace rotavist::qt::testing {
namespace {

using RotavistWidgetTest = RotavistWidgetFixture;

const std::string kShiftVariable = "Ch-1.intern<.angewaehlteschicht>";

// Counts entries in the host's record of writes, which covers everything since the host was made,
// so a test takes the count before an action and compares it afterwards.
std::size_t writesOf(platform::LineHost& host, const std::string& name) {
    std::size_t count = 0;
    for (const auto& write : host.variables().writes())
        if (write.name == name)
            ++count;
    return count;
}

TEST_F(RotavistWidgetTest, KnownSheetPaintsRowOneBarInValueColourFromPixel549) {
    // 1 h and 3 h: row 1 gets a quarter of 10740 twips, 2685, so its bar ends at
    // (8230 + 2685) / 15 = 727.7, on pixel 728.
    writeShift(1, {"01:00:00", "03:00:00"});
    start();
    ASSERT_EQ(widget->size(), QSize(1280, 1024));
    const QImage frame = painted();
    // The search begins at 540, a little left of the bar, so that a bar starting too early would
    // be noticed as well.
    const PixelRun bar = runOf(frame, kBarRow1Y, kCyan, 540);
    EXPECT_EQ(bar.first, kBarLeft);
    // The right edge is exclusive: 728 is the first pixel after the bar, 727 the last one in it.
    EXPECT_EQ(bar.last, 727);
    EXPECT_NE(pixel(frame, kBarLeft - 1, kBarRow1Y), kCyan);
    // Row 2's bar, three quarters (8055 twips), on the next display row.
    EXPECT_EQ(runOf(frame, kBarRow1Y + 30, kCyan, 540).last, 1085);
}

TEST_F(RotavistWidgetTest, HinterBdePaintsTheGreyScheme) {
    writeShift(1, {"02:00:00", "02:00:00"});
    // The variable goes in with the line's options, so it is set before the widget is built and
    // the first painting already has the grey scheme. The scheme also decides the background
    // picture, Rotavist_H instead of Rotavist_F.
    start({{"Ch-1.param_client<.hinter_bde>", Value::boolean(true)}});
    const QImage frame = painted();
    EXPECT_EQ(runOf(frame, kBarRow1Y, kDarkBlue, 540).first, kBarLeft);
    EXPECT_EQ(pixel(frame, keyLeft(1) + 4, kKeyTop + 4), kLightGrey) << "key 1, pressed";
    EXPECT_EQ(pixel(frame, keyLeft(2) + 4, kKeyTop + 4), kGrey) << "key 2, released";
    EXPECT_EQ(pixel(frame, 1270, 140), kGrey) << "the title's background";
    const auto picture = host->scene().surface().describe()["picture"].get<std::string>();
    EXPECT_TRUE(picture.ends_with("Rotavist_H_1280.bmp")) << picture;
}

// The counterpart of the grey test: the same pixels without the variable, so the two together show
// that the variable makes the difference.
TEST_F(RotavistWidgetTest, TealSchemeWithoutHinterBde) {
    writeShift(1, {"02:00:00", "02:00:00"});
    start();
    const QImage frame = painted();
    EXPECT_EQ(pixel(frame, keyLeft(1) + 4, kKeyTop + 4), kTealPressed) << "key 1, pressed";
    EXPECT_EQ(pixel(frame, keyLeft(2) + 4, kKeyTop + 4), kTeal) << "key 2, released";
    EXPECT_EQ(pixel(frame, 1270, 140), kTeal) << "the title's background";
}

TEST_F(RotavistWidgetTest, ClickInsideKeyThreePressesItAndPaintsShiftThree) {
    writeShift(1, {"01:00:00", "03:00:00"});
    writeShift(3, {"03:00:00", "01:00:00"}, "2026-12-20");
    start();
    ASSERT_EQ(runOf(painted(), kBarRow1Y, kCyan, 540).last, 727);

    // Key 3 starts at 649 - 44 * 2 = 561, so the click lands at x = 601, y = 203.
    click(QPoint(keyLeft(3) + 40, kKeyTop + 40)); // near its far corner, still inside
    // Checked before settle(): the key goes down within the click itself, while the bars and the
    // date are checked after the loop has run.
    EXPECT_EQ(pressedKeys(), std::vector<int>{3});
    settle();

    const QImage frame = painted();
    EXPECT_EQ(runOf(frame, kBarRow1Y, kCyan, 540).last, 1085) << "shift 3's row 1: 3 of 4 h";
    EXPECT_EQ(pixel(frame, keyLeft(3) + 4, kKeyTop + 4), kTealPressed);
    EXPECT_EQ(pixel(frame, keyLeft(1) + 4, kKeyTop + 4), kTeal);
    const auto* date = dynamic_cast<platform::SceneLabel*>(host->scene().find("DatumAnzeige"));
    EXPECT_EQ(date->caption(), "20.12.2026");
}

TEST_F(RotavistWidgetTest, ClickBesideKeyThreePressesNothing) {
    writeShift(1, {"01:00:00"});
    start();
    // Keys are 44 pixels apart, so offset 43 from key 3's left edge is x = 604, the last pixel
    // before key 2 at 605.
    click(QPoint(keyLeft(3) + 43, kKeyTop + 20)); // the pixel between keys 3 and 2
    click(QPoint(keyLeft(3) + 20, kKeyTop + 44)); // just below key 3
    // Key 1 is the one pressed at the start; it stays down when a click hits no key.
    EXPECT_EQ(pressedKeys(), std::vector<int>{1});
}

TEST_F(RotavistWidgetTest, NumberKeysPressTheShiftKeys) {
    writeShift(1, {"01:00:00"});
    start();
    EXPECT_TRUE(widget->pressKey(Qt::Key_5));
    EXPECT_EQ(pressedKeys(), std::vector<int>{5});
    // pressKey answers whether it had a use for the key. A refused key must also leave the pressed
    // shift key as it was.
    EXPECT_FALSE(widget->pressKey(Qt::Key_9));
    EXPECT_FALSE(widget->pressKey(Qt::Key_0));
    EXPECT_EQ(pressedKeys(), std::vector<int>{5});
}

TEST_F(RotavistWidgetTest, WidgetsInTurnOnOneHostEachStartAfresh) {
    writeShift(1, {"01:00:00", "03:00:00"});
    writeShift(3, {"03:00:00", "01:00:00"});
    start();
    widget->pressKey(Qt::Key_3);
    settle();
    // The old widget has to go before the new one is made. Assigning make_unique straight to the
    // pointer would construct the second while the first was still attached to the host.
    widget.reset();

    RotavistWidget::Options options;
    options.twipsPerPixel = 15;
    widget = std::make_unique<RotavistWidget>(*host, options);
    widget->show();
    settle();
    EXPECT_TRUE(host->reports().empty());
    // The pressed key lives in the host's scene, not in the widget, so the new widget comes up
    // with shift 3 and its bar.
    EXPECT_EQ(pressedKeys(), std::vector<int>{3});
    EXPECT_EQ(runOf(painted(), kBarRow1Y, kCyan, 540).last, 1085);
    EXPECT_TRUE(widget->pressKey(Qt::Key_1));
    settle();
    EXPECT_EQ(pressedKeys(), std::vector<int>{1});
    EXPECT_EQ(runOf(painted(), kBarRow1Y, kCyan, 540).last, 727);
    EXPECT_TRUE(host->reports().empty());
}

TEST_F(RotavistWidgetTest, MissingBackgroundPictureBringsTheMessageBox) {
    const auto picture = line.path() / "components" / "Rotavist" / "Rotavist_F_1280.bmp";
    // Removed before start(), so that the loading of the picture fails while the control is
    // starting.
    std::filesystem::remove(picture);
    writeShift(1, {"01:00:00"});

    // The test is the operator: it sees the box drawn over the panel and confirms it.
    std::vector<QRect> boxes;
    // The timer has to run before start(), because the box can already be up while start() is at
    // work; code placed after start() might come too late to confirm it.
    QTimer operatorAtScreen;
    QObject::connect(&operatorAtScreen, &QTimer::timeout, [&] {
        // The pointer is still null while start() is constructing the widget, hence the test of it
        // first. An empty panel rectangle means that no box is shown.
        if (widget && !widget->shownMessageLayout().panel.isEmpty()) {
            boxes.push_back(widget->shownMessageLayout().ok);
            widget->pressKey(Qt::Key_Return);
        }
    });
    operatorAtScreen.start(10);
    start();
    // Gives a box that is still open at most 50 rounds of about 20 ms to be confirmed, so a box
    // that never closes fails the test instead of hanging it.
    for (int i = 0; i < 50 && !widget->shownMessageLayout().panel.isEmpty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        settle();
    }
    operatorAtScreen.stop();
    ASSERT_FALSE(boxes.empty()) << "the box was drawn";
    EXPECT_GE(boxes.front().height(), 48) << "an OK key for a finger";

    const QString expected =
        QString::fromStdString("Picture '" + picture.string() + "' can not be loaded !");
    EXPECT_TRUE(widget->shownMessageLayout().panel.isEmpty()) << "confirmed";
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages()[0], expected.toStdString());
    EXPECT_EQ(host->scene().surface().picture(), nullptr);
    // Without its picture the surface shows its colour where the picture had its own.
    EXPECT_EQ(pixel(painted(), 5, 300), kTeal);
}

TEST_F(RotavistWidgetTest, SheetRewrittenOnDiskIsRepaintedAfterTheWatcherFires) {
    writeShift(1, {"01:00:00", "03:00:00"});
    start();
    ASSERT_EQ(runOf(painted(), kBarRow1Y, kCyan, 540).last, 727);
    // Forgets the first painting, so that the region checked at the end holds what the new sheet
    // caused.
    recorder.painted = QRegion();

    replaceFile(line.sheet("VRX1_1d"), productionSheet("2026-12-22", {"03:00:00", "01:00:00"}));
    ASSERT_TRUE(waitForSignal(&loop, &QtEventLoop::fileChangeDelivered, std::chrono::seconds(10)));
    settle();

    EXPECT_EQ(runOf(painted(), kBarRow1Y, kCyan, 540).last, 1085);
    // Only what changed is painted again: the bars and times, not the footer or the header.
    EXPECT_TRUE(recorder.painted.contains(QRect(kBarLeft, 327, 537, 29)));
    EXPECT_FALSE(recorder.painted.contains(QPoint(640, 980)));
    EXPECT_FALSE(recorder.painted.contains(QPoint(640, 50)));
}

TEST_F(RotavistWidgetTest, DataFolderRemovedAndMadeAgainIsFollowed) {
    writeShift(1, {"01:00:00", "03:00:00"});
    start();
    ASSERT_EQ(runOf(painted(), kBarRow1Y, kCyan, 540).last, 727);
    const auto data = line.path() / "data";
    std::filesystem::remove_all(data);
    // Both data objects hear of it; once the rows are hidden, the folder is being polled.
    for (int i = 0; i < 10 && runOf(painted(), kBarRow1Y, kCyan, 540).last >= kBarLeft; ++i) {
        // The result is not needed: a second without a signal just uses up one of the ten rounds,
        // and the loop ends on what the window shows.
        waitForSignal(&loop, &QtEventLoop::fileChangeDelivered, std::chrono::seconds(1));
        settle();
    }
    // runOf gives -1 when it finds no cyan at all, which is less than kBarLeft, so a hidden bar
    // passes.
    ASSERT_LT(runOf(painted(), kBarRow1Y, kCyan, 540).last, kBarLeft) << "the rows are hidden";

    std::filesystem::create_directories(data);
    writeShift(1, {"03:00:00", "01:00:00"});
    // The folder is polled at the data objects' interval of 5 seconds.
    ASSERT_TRUE(waitForSignal(&loop, &QtEventLoop::fileChangeDelivered, std::chrono::seconds(15)));
    settle();
    EXPECT_EQ(runOf(painted(), kBarRow1Y, kCyan, 540).last, 1085);
    EXPECT_TRUE(host->reports().empty());
}

TEST_F(RotavistWidgetTest, MinimisingAndRestoringMakesNoShiftChange) {
    writeShift(1, {"01:00:00"});
    writeShift(3, {"02:00:00"});
    start();
    widget->pressKey(Qt::Key_3);
    settle();
    // Taken after key 3, so the writes made by starting and by that press are already in the
    // baseline.
    const auto shiftWrites = writesOf(*host, kShiftVariable);

    widget->showMinimized();
    settle();
    widget->showNormal();
    settle();
    // However the window system says it, a show event of its own is no showing.
    QHideEvent hidden;
    QShowEvent shown;
    // A spontaneous event is one that comes from the window system. Qt's sendEvent would clear the
    // mark again, so the events are handed to event() directly.
    QSpontaneKeyEvent::setSpontaneous(&hidden);
    QSpontaneKeyEvent::setSpontaneous(&shown);
    // QWidget's event() is protected while QObject's is public. The cast makes the call possible,
    // and being virtual it still reaches the widget's own handler.
    static_cast<QObject*>(widget.get())->event(&hidden);
    static_cast<QObject*>(widget.get())->event(&shown);
    settle();

    EXPECT_EQ(writesOf(*host, kShiftVariable), shiftWrites);
    EXPECT_EQ(pressedKeys(), std::vector<int>{3});

    // Hidden and shown by the program, it is a new showing: the shift view starts again.
    widget->hide();
    widget->show();
    settle();
    // hide() and show() send events without the spontaneous mark, which is how a new showing
    // differs from a restored window; it costs exactly one more write of the shift.
    EXPECT_EQ(writesOf(*host, kShiftVariable), shiftWrites + 1);
}

TEST_F(RotavistWidgetTest, ResizeGivesTheControlBackItsOwnSize) {
    writeShift(1, {"01:00:00"});
    start();
    widget->resize(800, 600);
    settle();
    EXPECT_EQ(widget->size(), QSize(1280, 1024));
    // The surface is measured in twips: 1280 * 15 = 19200 and 1024 * 15 = 15360.
    EXPECT_EQ(host->scene().surface().width(), 19200.0f);
    EXPECT_EQ(host->scene().surface().height(), 15360.0f);
}

TEST_F(RotavistWidgetTest, ResolutionClassSetsTheWidgetsSize) {
    writeShift(1, {"01:00:00", "01:00:00"});
    // Passed with the line's options because the class decides the size the widget is built with.
    // The pixel constants of the fixture hold for 1280 and are not used here.
    start({{"parameter<.aufloesung>", Value(std::int16_t{1024})}});
    EXPECT_EQ(widget->size(), QSize(1024, 768));
    const QImage frame = painted();
    // At 1024 the bars start at 8230 × 0.8 = 6584 twips, pixel 439, and the rows are 345
    // twips (23 pixels) apart; each bar ends where its width in the scene says.
    for (const int i : {1, 2}) {
        SCOPED_TRACE(i);
        const auto* bar = dynamic_cast<platform::SceneShape*>(host->scene().find("DrehBalken", i));
        const auto& place = bar->placement();
        const auto run = runOf(frame, 257 + 23 * (i - 1), kCyan, 435);
        EXPECT_EQ(run.first, 439);
        // The expected end is worked out from the bar's place in the scene, so this checks that
        // painting and scene agree. pixelEdge gives the first pixel after the bar, hence the 1
        // taken off.
        EXPECT_EQ(run.last, pixelEdge(place.left + place.width, 15) - 1);
    }
}

TEST_F(RotavistWidgetTest, FooterKeyInUseSignalsItsNumber) {
    writeShift(1, {"01:00:00"});
    start();
    std::vector<int> numbers;
    QObject::connect(widget.get(), &RotavistWidget::footerKeyPressed,
                     [&](qint16 number) { numbers.push_back(number); });
    // 116 pixels, so the three clicks fall at x = 1218, 406 and 58.
    const int keyWidth = 1280 / 11;
    click(QPoint(keyWidth * 10 + keyWidth / 2, 970)); // key 11, the exit key
    click(QPoint(keyWidth * 3 + keyWidth / 2, 970));  // key 4: not in use for machine 1
    click(QPoint(keyWidth / 2, 970));                 // key 1
    // For machine 1 the number is 1100 plus the key, and the order is that of the clicks. Key 4
    // leaves no entry at all.
    EXPECT_EQ(numbers, (std::vector<int>{1111, 1101}));
}

TEST_F(RotavistWidgetTest, FunctionKeysPressTheFooterKeysOfTheirNumbers) {
    writeShift(1, {"01:00:00"});
    start();
    std::vector<int> numbers;
    QObject::connect(widget.get(), &RotavistWidget::footerKeyPressed,
                     [&](qint16 number) { numbers.push_back(number); });
    // Sends a real key event through Qt, so the widget's event handling is tested too and not
    // pressKey alone. sendEvent returns after delivery, so no settle() is needed before the
    // numbers are read.
    const auto type = [&](int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget.get(), &press);
    };
    type(Qt::Key_F11); // the exit key
    type(Qt::Key_F4);  // not in use for machine 1: no number
    type(Qt::Key_F1);
    type(Qt::Key_F9);
    EXPECT_FALSE(widget->pressKey(Qt::Key_F12));
    EXPECT_EQ(numbers, (std::vector<int>{1111, 1101, 1109}));
}

TEST_F(RotavistWidgetTest, HeaderLanguageButtonChangesTheLanguage) {
    writeShift(1, {"01:00:00"});
    start();
    // Kept across the change of language: the same label must get the new caption, not be replaced
    // by another one.
    const auto* heading = dynamic_cast<platform::SceneLabel*>(host->scene().find("Über", 1));
    ASSERT_EQ(heading->caption(), "Speed class (pieces/min)");
    // The header's button of German, among the line's languages.
    const auto* header = dynamic_cast<platform::ComponentHost*>(host->scene().find("Header"));
    const auto languages = header->describe()["languages"];
    int german = 0;
    // The position in the list is also the button's position in the header. The bound is tested
    // first, so the loop stops at the end of the list when there is no German entry.
    while (german < static_cast<int>(languages.size()) && languages[german]["code"] != "de")
        ++german;
    ASSERT_LT(german, static_cast<int>(languages.size())) << "the sample has no German table";
    const QRect band = pixelRect(header->placement(), widget->twipsPerPixel());
    click(
        headerButtonRect(band, german, static_cast<int>(languages.size()), widget->twipsPerPixel())
            .center());
    settle();
    EXPECT_EQ(heading->caption(), "Geschwindigkeitsklasse (Stück/min)");
    EXPECT_EQ(header->describe()["current"], "de");
}

TEST_F(RotavistWidgetTest, FooterKeyNotInUseIsDrawnAsSuch) {
    writeShift(1, {"01:00:00"});
    start();
    const QImage frame = painted();
    const auto* footer = dynamic_cast<platform::ComponentHost*>(host->scene().find("Fußzeile"));
    const QRect band = pixelRect(footer->placement(), widget->twipsPerPixel());
    // Machine 1 uses F1, F2, F3, F5, F8 and F9: those stand raised, their upper left edge lit;
    // the others lie flat.
    const auto corner = [&](int k) {
        const QRect key = footerKeyRect(band, k);
        return pixel(frame, key.left() + 3, key.top() + 5);
    };
    // Each key is compared with a reference key, 1 for in use and 4 for not, so the test does not
    // depend on the exact shades. Key 11, the exit key, is in use as well.
    for (const int k : {2, 3, 5, 8, 9, 11})
        EXPECT_EQ(corner(k), corner(1)) << "key " << k << " in use";
    for (const int k : {6, 7, 10})
        EXPECT_EQ(corner(k), corner(4)) << "key " << k << " not in use";
    // Without this the comparisons above would also pass if every key were drawn alike.
    EXPECT_NE(corner(1), corner(4));
}

TEST_F(RotavistWidgetTest, ArchiveKeyOpensTheShiftSelectionAndEscCancelsIt) {
    writeShift(1, {"01:00:00"});
    start();
    // Grabbed before the selection opens, as the reference for both comparisons: the panel's area
    // must differ while it is open and match again, pixel for pixel, after Esc.
    const QImage before = painted();
    click(QPoint(keyLeft(8) + 20, kKeyTop + 20));
    settle();
    auto* site = dynamic_cast<platform::ComponentHost*>(host->scene().find("VRXShiftSelect"));
    ASSERT_TRUE(site->placement().visible);
    const QRect panel = pixelRect(site->placement(), widget->twipsPerPixel());
    const QImage open = painted();
    EXPECT_NE(open.copy(panel), before.copy(panel)) << "the panel is drawn";

    EXPECT_TRUE(widget->pressKey(Qt::Key_Escape));
    settle();
    EXPECT_FALSE(site->placement().visible);
    EXPECT_EQ(pressedKeys(), std::vector<int>{1});
    EXPECT_EQ(painted().copy(panel), before.copy(panel)) << "and taken away again";
}

TEST_F(RotavistWidgetTest, ShiftSelectionListAnswersWithTheEntryPressed) {
    writeShift(1, {"01:00:00", "03:00:00"});
    writeShift(3, {"03:00:00", "01:00:00"});
    start();
    widget->pressKey(Qt::Key_8);
    settle();
    auto* site = dynamic_cast<platform::ComponentHost*>(host->scene().find("VRXShiftSelect"));
    const auto& picker = dynamic_cast<platform::ShiftSelectComponent&>(*site->component());
    // Key 3's sheet is of a day the archive does not hold, so the selection offers it.
    const auto& entries = picker.entries();
    const auto third = std::find_if(entries.begin(), entries.end(),
                                    [](const auto& entry) { return entry.selection == "3"; });
    ASSERT_NE(third, entries.end());
    const auto layout = widget->shownPickerLayout();
    // The entry's index serves as the row number, which holds while the list is not scrolled.
    click(layout.row(static_cast<int>(third - entries.begin())).center());
    settle();
    EXPECT_FALSE(site->placement().visible);
    EXPECT_EQ(pressedKeys(), std::vector<int>{3});
    EXPECT_EQ(runOf(painted(), kBarRow1Y, kCyan, 540).last, 1085);
}

TEST_F(RotavistWidgetTest, ShiftSelectionKeysWalkTheListAndScrollIt) {
    writeShift(1, {"01:00:00"});
    start();
    auto* site = dynamic_cast<platform::ComponentHost*>(host->scene().find("VRXShiftSelect"));
    const auto& picker = dynamic_cast<platform::ShiftSelectComponent&>(*site->component());
    // Does not stop at the first match, so the text left at the end is that of the latest write;
    // empty if there was none.
    const auto lastSelectionText = [&] {
        std::string text;
        for (const auto& write : host->variables().writes())
            if (write.name == "tr1<.dateforarchive>")
                text = write.value.toText();
        return text;
    };
    widget->pressKey(Qt::Key_8);
    settle();
    const auto layout = widget->shownPickerLayout();
    const int rows = layout.visibleRows;
    // At least one entry must lie beyond the one the cursor reaches, or the walk would not show
    // that the list scrolls.
    ASSERT_GT(static_cast<int>(picker.entries().size()), rows + 1)
        << "the sample's archive fills more than the panel";

    // Down past the panel's last row, then Enter: the entry the cursor reached.
    for (int i = 0; i <= rows; ++i)
        widget->pressKey(Qt::Key_Down);
    const std::string reached = picker.entries()[static_cast<std::size_t>(rows)].selection;
    widget->pressKey(Qt::Key_Return);
    settle();
    EXPECT_FALSE(site->placement().visible);
    EXPECT_EQ(lastSelectionText(), reached);

    // Offered again, the list opens on the entry shown, scrolled so that it is the last row:
    // the first row shown is then the second entry.
    widget->pressKey(Qt::Key_8);
    settle();
    ASSERT_TRUE(site->placement().visible);
    // The row rectangles from the first opening serve again; the same spot now stands for entry 1
    // because of the scrolling.
    click(layout.row(0).center());
    settle();
    EXPECT_EQ(lastSelectionText(), picker.entries()[1].selection);
}

TEST_F(RotavistWidgetTest, SimulatorRoundIsShownLive) {
    writeShift(1, {"01:00:00", "03:00:00"});
    start();
    platform::LineSimulator simulator(line.path(), loop, std::chrono::milliseconds(3000));
    const auto* total = dynamic_cast<platform::SceneLabel*>(host->scene().find("DrehGesammt"));
    const std::string before = total->caption();
    ASSERT_EQ(before, "04:00:00");
    // Asks for one round directly. The change then has to come back through the file watcher, as
    // it would from a data logger.
    simulator.step();
    ASSERT_TRUE(waitForSignal(&loop, &QtEventLoop::fileChangeDelivered, std::chrono::seconds(10)));
    settle();
    EXPECT_NE(total->caption(), before) << "another minute of production";
}

TEST_F(RotavistWidgetTest, MissingFontIsDrawnInAFallbackAndKeepsItsName) {
    writeShift(1, {"01:00:00"});
    start();
    const auto* heading = dynamic_cast<platform::SceneLabel*>(host->scene().find("Über", 1));
    // The scene keeps the name that was asked for, whatever family the drawing falls back to on
    // this machine.
    EXPECT_EQ(heading->font().attributes().name, "Lucida Sans Unicode");
    EXPECT_FALSE(FontCache::drawnFamily("Lucida Sans Unicode").isEmpty());
    // The heading's white text shows inside its rectangle, nowhere else on that line.
    const QRect rect = pixelRect(heading->placement(), widget->twipsPerPixel());
    const QImage frame = painted();
    int white = 0;
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            white += pixel(frame, x, y) == QColor(Qt::white);
    // A loose lower bound, because the fallback font differs between machines and smoothed edges
    // are not pure white.
    EXPECT_GT(white, 50);
}

TEST_F(RotavistWidgetTest, TwipsPerPixelComeFromTheScreen) {
    writeShift(1, {"01:00:00"});
    // Done by hand instead of with start(), which fixes 15 twips per pixel; here the default
    // options must take the value from the screen.
    host.emplace(platform::LineOptions{line.path(), {}}, loop);
    widget = std::make_unique<RotavistWidget>(*host);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // An inch has 1440 twips, so a screen of 96 dots per inch gives 15, and a width of 19200 twips
    // becomes 1280 pixels.
    const float expected = static_cast<float>(1440.0 / screen->logicalDotsPerInchX());
    EXPECT_FLOAT_EQ(widget->twipsPerPixel().x, expected);
    EXPECT_FLOAT_EQ(host->platform().twipsPerPixelX(), expected);
    EXPECT_EQ(widget->size(), QSize(pixelEdge(19200, expected), pixelEdge(15360, expected)));
}

} // namespace
} // namespace rotavist::qt::testing
