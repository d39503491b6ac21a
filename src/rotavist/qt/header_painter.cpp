/*
 * Paints the header band as a vertical gradient and on it a button for each language of the
 * header's service. The current language is found by comparing codes, and that one comparison
 * picks the face, bevel and text colours of a button.
 */
#include "rotavist/qt/header_painter.h"

#include "rotavist/platform/components/header_component.h"
#include "rotavist/qt/component_geometry.h"
#include "rotavist/qt/paint_basics.h"

#include <QLinearGradient>
#include <QPainter>

namespace rotavist::qt {

namespace {

const QColor kHeaderTop(0x33, 0x3A, 0x46);
const QColor kHeaderBottom(0x1C, 0x21, 0x29);
const QColor kButtonFace(0x4A, 0x53, 0x61);
const QColor kButtonCurrent(0xE8, 0xB0, 0x30);

} // namespace

void paintHeader(QPainter& painter, const platform::HeaderComponent& header, const QRect& rect,
                 TwipsPerPixel tpp, FontCache& fonts) {
    QLinearGradient band(rect.topLeft(), rect.bottomLeft());
    band.setColorAt(0, kHeaderTop);
    band.setColorAt(1, kHeaderBottom);
    painter.fillRect(rect, band);
    const auto& service = header.languages();
    const auto& languages = service.languages();
    // The current language is asked for only when the list has entries; with an empty list the
    // loop below does not run and only the band is painted.
    const std::string* current = languages.empty() ? nullptr : &service.current().code;
    const int count = static_cast<int>(languages.size());
    // Half the usual bevel: 15 twips, one pixel at 15 twips per pixel.
    const int bevel = pixelLength(kBevelTwips / 2, tpp.x);
    for (int i = 0; i < count; ++i) {
        const QRect button = headerButtonRect(rect, i, count, tpp);
        const auto& language = languages[static_cast<std::size_t>(i)];
        const bool chosen = current && language.code == *current;
        painter.fillRect(button, chosen ? kButtonCurrent : kButtonFace);
        // Dark above and left with a light edge below makes the current button look pressed in;
        // the others have it the other way round and look raised.
        paintBevel(painter, button, bevel, chosen ? kDark : kButtonFace.lighter(150),
                   chosen ? kButtonCurrent.lighter(130) : kDark);
        painter.setPen(chosen ? kDark : kLight);
        painter.setFont(fonts.uiFont(button.height() * 0.42, true, dpiOf(painter)));
        painter.drawText(button, Qt::AlignCenter, qtText(language.name));
    }
}

} // namespace rotavist::qt
