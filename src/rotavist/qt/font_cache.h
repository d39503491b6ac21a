// Fonts of the scene as QFonts at the size the twips mapping gives them. A font name of the
// line is first mapped to the installed font the line names for it (similar metrics, so the
// captions fit as designed); a family the system still lacks falls back through fontconfig's
// choice for a sans-serif face. The scene keeps the name the control asked for.
#pragma once

#include "rotavist/platform/framework/scene_font.h"
#include "rotavist/qt/figure_glyphs.h"
#include "rotavist/qt/text_fit.h"

#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QString>

class QPaintDevice;

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace rotavist::qt {

class FontCache {
public:
    using Substitutes = std::map<std::string, std::string>;

    // Font names (matched without regard to case) and the installed families drawn for them.
    void setSubstitutes(const Substitutes& substitutes);
    // The family drawn for a font name of the line.
    std::string familyFor(const std::string& name) const;

    // The font for attributes drawn at twipsPerPixelY on a device of deviceDpi logical dots per
    // inch: its height in pixels is points × 20 ÷ twips per pixel whatever the device.
    const QFont& font(const platform::FontAttributes& attributes, float twipsPerPixelY,
                      int deviceDpi);
    // fitText of font(attributes, …) for the text and width on the device. Kept per text and
    // width, so that painting a caption again measures nothing; a new figure is measured and
    // placed from glyphs kept per face.
    const FittedText& fittedText(const platform::FontAttributes& attributes, float twipsPerPixelY,
                                 const QString& text, int width, const QPaintDevice* device);
    // The outlines of the text's glyphs in the font, the baseline starting at the point: what
    // QPainterPath::addText makes. Kept per font, text and point (a key's caption stays where
    // it is): loading and hinting glyph outlines is dear, and an outlined caption is drawn on
    // every paint of its key.
    const QPainterPath& textOutline(const QFont& font, const QString& text, const QPointF& at);
    // A plain face of the given pixel height for the components' own texts.
    const QFont& uiFont(double pixelHeight, bool bold, int deviceDpi);

    // The family Qt draws a requested family with (the fallback when it is missing).
    static QString drawnFamily(const QString& requested);

private:
    QFont make(const std::string& family, double pixelHeight, bool bold, int deviceDpi);

    // The font name as the line gives it, the height in pixels, bold, the device's dots per
    // inch: the family drawn for the name is looked up only for a font not made yet.
    using Key = std::tuple<std::string, double, bool, int>;
    using KeyView = std::tuple<std::string_view, double, bool, int>;
    Key keyOf(const platform::FontAttributes& attributes, float twipsPerPixelY,
              int deviceDpi) const;
    const QFont& fontFor(const KeyView& key);
    std::map<Key, QFont, std::less<>> m_fonts;
    // Captions change with the figures: the fitted fonts start afresh beyond this many.
    static constexpr std::size_t kMaxFitted = 1024;
    using FittedKey = std::tuple<Key, QString, int>;
    std::map<FittedKey, FittedText> m_fitted;
    FigureGlyphs m_figures;
    using OutlineKey = std::tuple<QString, QString, double, double>; // font key, text, point
    std::map<OutlineKey, QPainterPath> m_outlines;
    Substitutes m_substitutes; // by lower-case name
};

} // namespace rotavist::qt
