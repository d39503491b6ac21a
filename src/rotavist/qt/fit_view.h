// A view that shows the control scaled to fit whatever size its window takes, keeping the
// aspect ratio: the RotavistWidget inside keeps the control's own size (so the control's
// resize rule still holds) and presses map back to its pixels and so to twips.
#pragma once

#include <QGraphicsView>
#include <QPointF>

class QGraphicsProxyWidget;

namespace rotavist::qt {

class RotavistWidget;

class FitView : public QGraphicsView {
    Q_OBJECT

public:
    // Takes the widget over; it must have no parent.
    explicit FitView(RotavistWidget* control, QWidget* parent = nullptr);

    RotavistWidget& control() { return *m_control; }
    // A point of this view's viewport in the control's pixels.
    QPointF toControl(const QPoint& viewportPoint) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    RotavistWidget* m_control;
    QGraphicsProxyWidget* m_proxy;
};

} // namespace rotavist::qt
