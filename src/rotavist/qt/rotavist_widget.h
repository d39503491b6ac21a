// The Qt widget that hosts one control on a line: it creates the control, raises its showing
// and resizing as a window does, paints its scene and turns mouse presses and keys into the
// components' events. Everything it needs comes from the LineHost it is given.
#pragma once

#include "rotavist/platform/framework/scene.h"
#include "rotavist/platform/line/line_host.h"
#include "rotavist/platform/line/status_band.h"
#include "rotavist/qt/component_geometry.h"
#include "rotavist/qt/message_painter.h"
#include "rotavist/qt/paint_schedule.h"
#include "rotavist/qt/picture_cache.h"
#include "rotavist/qt/scene_painter.h"
#include "rotavist/qt/status_band_painter.h"
#include "rotavist/qt/twips.h"

#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rotavist::platform {
class ComponentHost;
class ShiftSelectComponent;
} // namespace rotavist::platform

namespace rotavist::qt {

class RotavistWidget : public QWidget {
    Q_OBJECT

public:
    struct Options {
        // Twips per pixel; 0 takes 1440 ÷ the screen's logical dots per inch.
        float twipsPerPixel = 0;
        // false: a message is answered at once instead of in a modal box (for snapshots); the
        // host still learns of it through messageShown.
        bool modalMessages = true;
    };

    // Installs the host's message box, picture loader, twips per pixel and footer hook, then
    // creates the control (its start-up). The host must outlive the widget.
    explicit RotavistWidget(platform::LineHost& host, QWidget* parent = nullptr);
    RotavistWidget(platform::LineHost& host, Options options, QWidget* parent = nullptr);
    // Destroys the control (its tear-down) and takes the hooks back.
    ~RotavistWidget() override;
    RotavistWidget(const RotavistWidget&) = delete;
    RotavistWidget& operator=(const RotavistWidget&) = delete;

    platform::LineHost& host() { return m_host; }
    TwipsPerPixel twipsPerPixel() const { return m_painter.twipsPerPixel(); }
    // The control's own size in pixels.
    QSize controlPixelSize() const;
    QSize sizeHint() const override { return controlPixelSize(); }

    // The whole frame as painted now, at the control's size, every object read afresh.
    QImage renderFrame();
    // Paints the part of the frame in dirty (control pixels) with any painter transform.
    void paintFrame(QPainter& painter, const QRect& dirty);

    // An operator's press at a point in control pixels, as the mouse gives it.
    void pressAt(const QPoint& point);
    // An operator's key, as the keyboard gives it; true when it meant something here. 1-8
    // press the shift keys, F1-F11 the footer keys of the same numbers.
    bool pressKey(int key);

    // The shift selection's parts as drawn now (an empty layout while it is not shown), and
    // the first entry its list shows.
    PickerLayout shownPickerLayout() const;
    // The message box as drawn now; an empty layout while none is shown.
    MessageLayout shownMessageLayout() const;
    int pickerFirstShown() const { return m_pickerView.firstShown; }

    // Where modal message boxes open (default: this widget's window).
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

signals:
    // Each is emitted while the control handles the event; a slot that would destroy the
    // widget or its host must be connected queued.

    // A press on a footer key in use, with its key number (1000 + 100 × machine + key).
    void footerKeyPressed(qint16 number);
    // The control put a shift into effect (each showing, each new selection): the shift key
    // and the archive text (an archived shift's date and shift, DDMMYYSS) it publishes.
    void shiftChanged(int shift, const QString& archive);
    // A failure the control reported (it goes on), as the line's error log records it. Reports
    // and messages of the start-up, made inside the constructor, follow once events are run.
    void errorReported(double number, const QString& description, const QString& source,
                       const QString& procedure);
    // A message box shown, after the operator confirmed it; informative when it only informs
    // (a report written) rather than warns.
    void messageShown(const QString& text, bool informative);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // A press in free space near a shift key too small for a finger presses it.
    void pressNearKey(const QPoint& point);
    void installHooks(const Options& options);
    // Runs the emission now, or once events run when the constructor has not returned yet.
    template <class Emission> void tell(Emission emission);
    void showMessage(const std::string& text, bool informative);
    // The operator confirmed the message shown.
    void dismissMessage();
    void onSceneChanged(const platform::Scene::Entry& entry);
    void followControlSize();

    // The shift selection when it is shown, with its pixel rectangle.
    platform::ShiftSelectComponent* shownPicker(QRect* rect = nullptr) const;
    bool pressFooterKey(int k);
    void pickerOpened(platform::ShiftSelectComponent& picker);
    void layoutPicker(const QRect& placed);
    void dragPicker(const QPoint& point);
    void releasePicker(const QPoint& point);
    void movePickerCursor(int by);
    void scrollPicker(int by);
    void answerPicker(const std::string& answer);
    void answerCursor(platform::ShiftSelectComponent& picker);
    bool pressPicker(platform::ShiftSelectComponent& picker, const QRect& rect,
                     const QPoint& point);
    void updatePicker();
    // Where the status band is drawn now; empty when line.json turns it off or no header shows.
    QRect statusBand() const;
    // The sites of the header components among the scene's children.
    const std::vector<const platform::ComponentHost*>& headerSites() const;

    static constexpr std::chrono::seconds kStatusBandRefresh{10};

    platform::LineHost& m_host;
    PictureCache m_pictures;
    ScenePainter m_painter;
    PaintSchedule m_paintSchedule; // the scene's changes, painted at most once a frame
    PickerView m_pickerView;
    bool m_pickerShown = false;
    platform::StatusBand m_statusBand{m_host};
    StatusBandPainter m_statusPainter;
    // The control's messages not yet confirmed, the shown one first, and the event loops of
    // those the control waits for.
    struct Message {
        int id;
        QString text;
        bool informative;
    };
    std::deque<Message> m_messages;
    std::map<int, QEventLoop*> m_waiting;
    int m_nextMessage = 1;
    MessagePainter m_messagePainter;
    // A finger or mouse on the shift selection's list: a tap chooses, a drag scrolls.
    struct ListPress {
        bool down = false;
        bool dragging = false;
        QPoint at;
        int firstShown = 0;
    } m_listPress;
    bool m_modalMessages = true;
    bool m_constructed = false;
    int m_queued = 0; // emissions waiting for the event loop
    QPointer<QWidget> m_dialogParent;
    mutable std::vector<const platform::ComponentHost*> m_headerSites;
    mutable std::optional<std::uint64_t> m_headerSitesVersion; // of the children looked at
};

} // namespace rotavist::qt
