/*
 * Fills the footer band, then paints its keys from 1 to kFooterKeys in the slots footerKeyRect
 * gives them. The key's enabled flag decides first between flat and raised; after that the image,
 * if there is one, decides between picture and text.
 */
#include "rotavist/qt/footer_painter.h"

#include "rotavist/platform/components/footer_component.h"
#include "rotavist/qt/component_geometry.h"
#include "rotavist/qt/paint_basics.h"

#include <QPainter>

namespace rotavist::qt {

namespace {

const QColor kFooterBand(0x2B, 0x2F, 0x36);
const QColor kFooterIdle(0x5A, 0x5F, 0x68);

} // namespace

void paintFooter(QPainter& painter, const platform::FooterComponent& footer, const QRect& rect,
                 TwipsPerPixel tpp, PictureCache& pictures, FontCache& fonts) {
    painter.fillRect(rect, kFooterBand);
    const int bevel = pixelLength(kBevelTwips, tpp.x);
    const int gap = pixelLength(kBevelTwips * 2, tpp.x);
    for (int k = 1; k <= kFooterKeys; ++k) {
        const platform::FooterKey& key = footer.key(k);
        // Each side gives up half the gap, the top and bottom a whole one. At 15 twips per pixel
        // the gap is 60 / 15 = 4 pixels, so the key loses 2 at each side and 4 above and below.
        const QRect slot = footerKeyRect(rect, k).adjusted(gap / 2, gap, -gap / 2, -gap);
        // Null when nothing is loaded; a null from the cache is treated the same, and a key in use
        // then shows its number.
        const QImage* image = key.loaded ? pictures.image(key.loaded.get()) : nullptr;
        if (!key.enabled) {
            // A key not in use lies flat and dim: nothing to press.
            painter.fillRect(slot, kFooterIdle);
            if (image != nullptr)
                drawFitted(painter, *image, slot.adjusted(bevel, bevel, -bevel, -bevel), 0.35);
            continue;
        }
        painter.fillRect(slot, kFooterFace);
        paintBevel(painter, slot, bevel, kLight, kDark);
        const QRect face = slot.adjusted(bevel, bevel, -bevel, -bevel);
        if (image != nullptr) {
            drawFitted(painter, *image, face);
            continue;
        }
        // In use without a picture: the key still says which it is.
        painter.setPen(kDark);
        painter.setFont(fonts.uiFont(face.height() * 0.3, true, dpiOf(painter)));
        painter.drawText(face, Qt::AlignCenter, QStringLiteral("F%1").arg(k));
    }
}

} // namespace rotavist::qt
