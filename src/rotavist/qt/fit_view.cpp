/*
 * Shows a control widget through a graphics scene and scales the picture instead of resizing the
 * widget. The constructor embeds the widget in a proxy; from then on a resize of the view and a
 * geometry change of the proxy both lead to fit(), which recomputes the scale. toControl() undoes
 * that scale for a point of the viewport.
 */
#include "rotavist/qt/fit_view.h"

#include "rotavist/qt/rotavist_widget.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QResizeEvent>

#include <algorithm>

namespace rotavist::qt {

FitView::FitView(RotavistWidget* control, QWidget* parent)
    : QGraphicsView(parent), m_control(control) {
    auto* scene = new QGraphicsScene(this);
    m_proxy = scene->addWidget(control);
    setScene(scene);
    setBackgroundBrush(Qt::black);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    control->setDialogParent(this);
    // The control may restore its own size at any time; the view follows it.
    connect(m_proxy, &QGraphicsWidget::geometryChanged, this, &FitView::fit);
    resize(control->controlPixelSize());
    m_proxy->setFocus();
}

QPointF FitView::toControl(const QPoint& viewportPoint) const {
    return m_proxy->mapFromScene(mapToScene(viewportPoint));
}

void FitView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    fit();
}

void FitView::fit() {
    const QRectF frame = m_proxy->sceneBoundingRect();
    // An empty frame would make the scale below divide by zero.
    if (frame.isEmpty())
        return;
    scene()->setSceneRect(frame);
    // fitInView would leave a margin; the frame should touch the window's edges.
    const QSizeF room = viewport()->size();
    // The tighter direction decides: a 400 by 300 frame in an 800 by 450 viewport gets min(2, 1.5)
    // = 1.5.
    const double scale = std::min(room.width() / frame.width(), room.height() / frame.height());
    setTransform(QTransform::fromScale(scale, scale));
    centerOn(frame.center());
}

} // namespace rotavist::qt
