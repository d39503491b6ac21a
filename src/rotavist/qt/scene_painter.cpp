#include "rotavist/qt/scene_painter.h"

#include "rotavist/platform/framework/component_host.h"
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/framework/scene_shape.h"
#include "rotavist/platform/framework/scene_surface.h"
#include "rotavist/qt/text_fit.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace rotavist::qt {

namespace {

using platform::SceneShape;

constexpr std::int16_t kSquare = 1, kOval = 2, kCircle = 3, kRoundedRectangle = 4,
                       kRoundedSquare = 5;

// What the scene made for a child of each kind (Scene::makeObject), without a cast that
// searches the class hierarchy: the scene walks every object on every paint.
const platform::Placement& placementOf(const platform::Scene::Entry& entry) {
    switch (entry.kind) {
    case ChildKind::Label:
        return static_cast<const platform::SceneLabel&>(*entry.object).placement();
    case ChildKind::Shape:
        return static_cast<const SceneShape&>(*entry.object).placement();
    case ChildKind::Component:
        break;
    }
    return static_cast<const platform::ComponentHost&>(*entry.object).placement();
}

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

// The outline of a shape inside its rectangle: squares and circles take the shorter side.
QPainterPath shapePath(std::int16_t shape, const QRectF& rect) {
    QRectF box = rect;
    if (shape == kSquare || shape == kCircle || shape == kRoundedSquare) {
        const double side = std::min(rect.width(), rect.height());
        box = QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    }
    QPainterPath path;
    if (shape == kOval || shape == kCircle)
        path.addEllipse(box);
    else if (shape == kRoundedRectangle || shape == kRoundedSquare) {
        const double radius = std::min(box.width(), box.height()) / 6;
        path.addRoundedRect(box, radius, radius);
    } else
        path.addRect(box);
    return path;
}

} // namespace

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
    return pixelRect(placementOf(entry), m_tpp);
}

void ScenePainter::paint(QPainter& painter, const platform::Scene& scene, const QRect& dirty) {
    painter.save();
    painter.setClipRect(dirty, Qt::IntersectClip);
    paintSurface(painter, scene.surface(), dirty);

    // Labels and bars lie below the components, as windowless objects do; the components
    // that open above the others come last.
    std::vector<const platform::ComponentHost*> components;
    std::vector<const platform::ComponentHost*> onTop;
    for (const auto& entry : scene.objects()) {
        if (entry.kind == ChildKind::Component) {
            const auto& host = static_cast<const platform::ComponentHost&>(*entry.object);
            (ComponentPainter::paintsOnTop(host) ? onTop : components).push_back(&host);
            continue;
        }
        const auto& placement = placementOf(entry);
        if (!placement.visible || !pixelRect(placement, m_tpp).intersects(dirty))
            continue;
        if (entry.kind == ChildKind::Label)
            paintLabel(painter, static_cast<const platform::SceneLabel&>(*entry.object));
        else
            paintShape(painter, static_cast<const SceneShape&>(*entry.object));
    }
    const auto paintComponent = [&](const platform::ComponentHost& host, const QRect& rect) {
        if (host.placement().visible && !rect.isEmpty() && rect.intersects(dirty))
            m_components.paint(painter, host, rect, m_tpp, m_pickerView);
    };
    for (const auto* host : components)
        paintComponent(*host, pixelRect(host->placement(), m_tpp));
    // The shift selection lies where the host put its touch panel.
    for (const auto* host : onTop)
        paintComponent(*host, m_pickerView.panel.isEmpty() ? pixelRect(host->placement(), m_tpp)
                                                           : m_pickerView.panel);
    painter.restore();
}

void ScenePainter::paintSurface(QPainter& painter, const platform::SceneSurface& surface,
                                const QRect& dirty) {
    painter.fillRect(dirty, qtColour(surface.backColor()));
    // The background picture lies at the surface's corner in its own pixels.
    if (const QImage* image = m_pictures.image(surface.picture().get())) {
        const QRect part = dirty.intersected(image->rect());
        if (!part.isEmpty())
            painter.drawImage(part.topLeft(), *image, part);
    }
}

void ScenePainter::paintLabel(QPainter& painter, const platform::SceneLabel& label) {
    const QRect rect = pixelRect(label.placement(), m_tpp);
    if (rect.isEmpty())
        return;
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

void ScenePainter::paintShape(QPainter& painter, const SceneShape& shape) {
    const QRect rect = pixelRect(shape.placement(), m_tpp);
    if (rect.isEmpty())
        return;
    const int border =
        shape.borderStyle() == 0 ? 0 : std::min<int>(shape.borderWidth(), rect.width() / 2 + 1);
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
            const int b = std::min({border, rect.width(), rect.height()});
            painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), b), colour);
            painter.fillRect(QRect(rect.left(), rect.bottom() + 1 - b, rect.width(), b), colour);
            painter.fillRect(QRect(rect.left(), rect.top(), b, rect.height()), colour);
            painter.fillRect(QRect(rect.right() + 1 - b, rect.top(), b, rect.height()), colour);
        }
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double half = border / 2.0;
    const QPainterPath path =
        shapePath(shape.shape(), QRectF(rect).adjusted(half, half, -half, -half));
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
