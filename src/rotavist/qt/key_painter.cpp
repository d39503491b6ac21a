#include "rotavist/qt/key_painter.h"

#include "rotavist/platform/components/key_component.h"
#include "rotavist/qt/contrast.h"
#include "rotavist/qt/paint_basics.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace rotavist::qt {

namespace {

// Below this contrast with its face a caption gets an outline; the outline itself is made to
// stand out from the face by the larger ratio that body text asks for.
constexpr double kLegibleContrast = 3.0;
constexpr double kOutlineContrast = 4.5;
constexpr double kOutlineTwips = 30;

// One line of text with an outline around every letter, placed as drawText places it.
void drawOutlinedText(QPainter& painter, FontCache& fonts, const QRect& area,
                      Qt::Alignment alignment, const QString& text, const QColor& fill,
                      const QColor& outline, int width) {
    const QRect box = painter.boundingRect(area, static_cast<int>(alignment), text);
    const QFontMetrics metrics(painter.font());
    const QPainterPath& path =
        fonts.textOutline(painter.font(), text, QPointF(box.left(), box.top() + metrics.ascent()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.strokePath(path,
                       QPen(outline, 2.0 * width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, fill);
    painter.restore();
}

} // namespace

void paintKey(QPainter& painter, platform::KeyComponent& key, const QRect& rect, TwipsPerPixel tpp,
              PictureCache& pictures, FontCache& fonts) {
    const bool down = key.pressed();
    const QColor face = qtColour(key.colour(down ? "backcolortasteunten" : "backcolor"));
    painter.fillRect(rect, face);
    const QColor light = qtColour(key.colour("shadowcolortopleft"));
    const QColor dark = qtColour(key.colour("shadowcolorbottomright"));
    const int bevel = pixelLength(kBevelTwips, tpp.x);
    if (down)
        paintBevel(painter, rect, bevel, dark, light);
    else
        paintBevel(painter, rect, bevel, light, dark);
    QRect inner = rect.adjusted(bevel, bevel, -bevel, -bevel);
    if (down)
        inner.translate(1, 1); // a pressed key's face sinks in
    painter.setClipRect(rect.adjusted(bevel, bevel, -bevel, -bevel), Qt::IntersectClip);

    const Value& picture = key.picture();
    bool pictured = false;
    if (picture.isObject() && picture.object()) {
        const auto* file = dynamic_cast<const platform::PictureFile*>(picture.object().get());
        if (file != nullptr) {
            pictured = true;
            if (const QImage* image = pictures.maskedImage(file->path(), key.colour("maskcolor"))) {
                const auto alignment =
                    cellAlignment(static_cast<std::int16_t>(longMember(key, "picalignment", 4)));
                painter.drawImage(alignedCorner(inner, image->size(), alignment), *image);
            }
        }
    }
    const std::string caption = key.caption();
    if (caption.empty())
        return;
    const bool enabled = boolMember(key, "enabled", true);
    painter.setFont(fonts.font(key.font(), tpp.y, dpiOf(painter)));
    const QColor text = enabled ? qtColour(key.colour("forecolor")) : kDisabledText;
    auto alignment = cellAlignment(static_cast<std::int16_t>(longMember(key, "textalignment", 4)));
    // A caption alone is centred in its key whatever row it asks for: at the bottom it would
    // sit on the bevel where the key's height barely exceeds the font's. Beside a picture it
    // keeps its place.
    if (!pictured)
        alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    if (contrastRatio(text, face) >= kLegibleContrast) {
        painter.setPen(text);
        painter.drawText(inner, static_cast<int>(alignment), qtText(caption));
        return;
    }
    // White on a light pressed face (the grey scheme) would all but vanish: the key's darker
    // shadow colour, darkened as far as needed, outlines the caption.
    const QColor shadow = relativeLuminance(light) < relativeLuminance(dark) ? light : dark;
    drawOutlinedText(painter, fonts, inner, alignment, qtText(caption), text,
                     standingOut(shadow, face, kOutlineContrast),
                     std::max(1, pixelLength(kOutlineTwips, tpp.y)));
}

} // namespace rotavist::qt
