/*
 * Paints one control's scene back to front into a given rectangle: the surface first, then each
 * visible object that meets the rectangle, in the order SceneIndex gives. Objects are cast by
 * their entry's kind and handed to the label, shape or component painting. The index supplies
 * remembered bounds, so objectChanged has to be called for a changed object before the next paint;
 * it also yields the old and new pixels to repaint. Pixels per twip are held here and in the
 * index, and both are set together.
 */
#include "rotavist/qt/scene_painter.h"

#include "rotavist/platform/framework/component_host.h"
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/framework/scene_shape.h"
#include "rotavist/platform/framework/scene_surface.h"
#include "rotavist/qt/text_fit.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace rotavist::qt {

namespace {

using platform::SceneShape;

constexpr std::int16_t kSquare = 1, kOval = 2, kCircle = 3, kRoundedRectangle = 4,
                       kRoundedSquare = 5;

Qt::Alignment labelAlignment(std::int16_t alignment) {
    switch (alignment) {
    case platform::SceneLabel::kRight:
        return Qt::AlignRight;
    case platform::SceneLabel::kCentre:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

Qt::BrushStyle fillPattern(std::int16_t fillStyle) {
    // Solid, transparent, then the six hatchings in the platform's order.
    static constexpr Qt::BrushStyle kPatterns[] = {
        Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
        Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // A style outside the table paints no fill instead of reading past its end.
    if (fillStyle < 0 || fillStyle > 7)
        return Qt::NoBrush;
    return kPatterns[fillStyle];
}

Qt::PenStyle borderPattern(std::int16_t borderStyle) {
    // Transparent, solid, dash, dot, dash-dot, dash-dot-dot, inside solid.
    static constexpr Qt::PenStyle kStyles[] = {Qt::NoPen,    Qt::SolidLine,   Qt::DashLine,
                                               Qt::DotLine,  Qt::DashDotLine, Qt::DashDotDotLine,
                                               Qt::SolidLine};
    if (borderStyle < 0 || borderStyle > 6)
        return Qt::NoPen;
    return kStyles[borderStyle];
}

// QRect::intersects for the normalised rectangles of the walk, without a call per object.
bool meets(const QRect& a, const QRect& b) {
    // QRect's right and bottom are the last pixels inside, hence <= here. A rectangle at x 0 with
    // width 10 ends at 9, so one starting at 10 does not meet it.
    return !a.isEmpty() && !b.isEmpty() && a.left() <= b.right() && b.left() <= a.right() &&
           a.top() <= b.bottom() && b.top() <= a.bottom();
}

// True when the painter at most shifts by whole device pixels. Under scaling or a fractional
// shift, the edges of a picture can blend with what lies beneath, so the background colour is
// still needed there.
bool onWholePixels(const QPainter& painter) {
    const QTransform& device = painter.deviceTransform();
    return device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
           device.dy() == std::floor(device.dy());
}

// The outline of a shape inside its rectangle: squares and circles take the shorter side.
QPainterPath shapePath(std::int16_t shape, const QRectF& rect) {
    QRectF box = rect;
    if (shape == kSquare || shape == kCircle || shape == kRoundedSquare) {
        // The shorter side, centred: a circle in a 40 by 20 rectangle at 0,0 gets a box of 20 by
        // 20 at 10,0.
        const double side = std::min(rect.width(), rect.height());
        box = QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    }
    QPainterPath path;
    if (shape == kOval || shape == kCircle)
        path.addEllipse(box);
    else if (shape == kRoundedRectangle || shape == kRoundedSquare) {
        // A sixth of the shorter side, so a box of 60 by 30 has corners of radius 5.
        const double radius = std::min(box.width(), box.height()) / 6;
        path.addRoundedRect(box, radius, radius);
    } else
        path.addRect(box);
    return path;
}

} // namespace

// m_components is given m_fonts, so m_fonts has to stay declared before it in the class: members
// are built in that order.
ScenePainter::ScenePainter(PictureCache& pictures)
    : m_pictures(pictures), m_components(pictures, m_fonts) {}

QSize ScenePainter::controlSize(const platform::Scene& scene) const {
    const auto& surface = scene.surface();
    return QSize(pixelEdge(surface.width(), m_tpp.x), pixelEdge(surface.height(), m_tpp.y));
}

QRect ScenePainter::bounds(const platform::Scene& scene,
                           const platform::Scene::Entry& entry) const {
    if (entry.isSurface())
        return QRect(QPoint(0, 0), controlSize(scene));
    return SceneIndex::boundsOf(entry, m_tpp);
}

ScenePainter::Change ScenePainter::objectChanged(const platform::Scene& scene,
                                                 const platform::Scene::Entry& entry) {
    // The surface has no item in the index and its former size is not kept, so only its present
    // area is returned.
    if (entry.isSurface())
        return {{}, bounds(scene, entry)};
    // The old bounds come from the index, the new ones straight from the object.
    const QRect before = m_index.changed(scene, entry);
    return {before, bounds(scene, entry)};
}

void ScenePainter::paint(QPainter& painter, const platform::Scene& scene, const QRect& dirty) {
    painter.save();
    // Intersecting keeps a clip the caller has already set; replacing it would let the scene paint
    // outside that.
    painter.setClipRect(dirty, Qt::IntersectClip);
    paintSurface(painter, scene.surface(), dirty);
    const auto& objects = scene.objects();
    for (const auto& item : m_index.inPaintOrder(scene)) {
        // The shift selection lies where the host put its touch panel.
        const QRect& rect = item.layer == SceneIndex::Layer::OnTop && !m_pickerView.panel.isEmpty()
                                ? m_pickerView.panel
                                : item.bounds;
        // The panel's rectangle, where it replaces the item's bounds, serves both this test and
        // the painting, so a repaint finds the selection where it is really drawn.
        if (!item.visible || !meets(rect, dirty))
            continue;
        const auto& object = *objects[item.entry].object;
        switch (objects[item.entry].kind) {
        case ChildKind::Label:
            paintLabel(painter, static_cast<const platform::SceneLabel&>(object), rect);
            break;
        case ChildKind::Shape:
            paintShape(painter, static_cast<const SceneShape&>(object), rect);
            break;
        case ChildKind::Component:
            m_components.paint(painter, static_cast<const platform::ComponentHost&>(object), rect,
                               m_tpp, m_pickerView);
            break;
        }
    }
    painter.restore();
}

void ScenePainter::paintSurface(QPainter& painter, const platform::SceneSurface& surface,
                                const QRect& dirty) {
    // The background picture lies at the surface's corner in its own pixels.
    const QImage* image = m_pictures.image(surface.picture().get());
    // With a picture of 100 by 80 and a dirty rectangle of 20 by 10 at 90,0, the part is 10 by 10.
    // It differs from dirty, so the colour is filled first and shows to the right of the picture.
    const QRect part = image ? dirty.intersected(image->rect()) : QRect();
    // An opaque picture on whole device pixels hides the colour where it lies.
    if (image == nullptr || part != dirty || image->hasAlphaChannel() || !onWholePixels(painter))
        painter.fillRect(dirty, qtColour(surface.backColor()));
    // One rectangle serves as target and source, because the picture starts at 0,0 and is not
    // scaled.
    if (!part.isEmpty())
        painter.drawImage(part.topLeft(), *image, part);
}

void ScenePainter::paintLabel(QPainter& painter, const platform::SceneLabel& label,
                              const QRect& rect) {
    // The background comes before the test for an empty caption, so an opaque label without text
    // still covers its place.
    if (label.backStyle() == platform::SceneLabel::kOpaque)
        painter.fillRect(rect, qtColour(label.backColor()));
    if (label.caption().empty())
        return;
    const QString caption = QString::fromStdString(label.caption());
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // The text starts at the label's top and does not wrap; one too wide for the label is
    // drawn smaller, then shortened at its end, rather than cut off mid-letter.
    const QFont& design = m_fonts.font(label.font().attributes(), m_tpp.y, dpi);
    painter.setPen(qtColour(label.foreColor()));
    drawFittedText(painter, rect, labelAlignment(label.alignment()),
                   m_fonts.fittedText(label.font().attributes(), m_tpp.y, caption, rect.width(),
                                      painter.device()),
                   design, false);
}

void ScenePainter::paintShape(QPainter& painter, const SceneShape& shape, const QRect& rect) {
    // Style 0 has no border whatever its width. Otherwise the width is held to half the
    // rectangle's plus one: a border of 10 in a rectangle 4 wide becomes 3.
    const int border =
        shape.borderStyle() == 0 ? 0 : std::min<int>(shape.borderWidth(), rect.width() / 2 + 1);
    // Only rectangles with no border or a solid one can be built from plain fills. Dashed and
    // dotted borders need a pen, so those rectangles take the path below.
    if (shape.shape() == platform::SceneShape::kRectangle &&
        (shape.borderStyle() <= 1 || shape.borderStyle() == 6)) {
        // The usual bar: crisp edges, the border inside the rectangle.
        if (shape.backStyle() == 1)
            painter.fillRect(rect, qtColour(shape.backColor()));
        const auto pattern = fillPattern(shape.fillStyle());
        if (pattern != Qt::NoBrush)
            painter.fillRect(rect, QBrush(qtColour(shape.fillColor()), pattern));
        if (border > 0) {
            const QColor colour = qtColour(shape.borderColor());
            // The height limits the border as well, so that in a very flat bar the strips do not
            // reach outside the rectangle.
            const int b = std::min({border, rect.width(), rect.height()});
            painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), b), colour);
            // bottom() is the last row inside: for top 0, height 10 and a border of 2 it is 9, and
            // the strip starts at row 8 and fills rows 8 and 9.
            painter.fillRect(QRect(rect.left(), rect.bottom() + 1 - b, rect.width(), b), colour);
            painter.fillRect(QRect(rect.left(), rect.top(), b, rect.height()), colour);
            painter.fillRect(QRect(rect.right() + 1 - b, rect.top(), b, rect.height()), colour);
        }
        return;
    }
    // The saved state keeps antialiasing from reaching the objects painted next, whose edges are
    // meant to be crisp.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A pen paints half its width on each side of the path. Moving the path in by half the border
    // keeps the stroke inside: a border of 4 in 40 by 20 gives a path of 36 by 16 at 2,2.
    const double half = border / 2.0;
    const QPainterPath path =
        shapePath(shape.shape(), QRectF(rect).adjusted(half, half, -half, -half));
    // The back colour goes under the pattern, because a hatching leaves its gaps unpainted, and
    // the border goes last so that it covers the edge of both fills.
    if (shape.backStyle() == 1)
        painter.fillPath(path, qtColour(shape.backColor()));
    const auto pattern = fillPattern(shape.fillStyle());
    if (pattern != Qt::NoBrush)
        painter.fillPath(path, QBrush(qtColour(shape.fillColor()), pattern));
    if (border > 0) {
        QPen pen(qtColour(shape.borderColor()), border, borderPattern(shape.borderStyle()));
        painter.strokePath(path, pen);
    }
    painter.restore();
}

} // namespace rotavist::qt
