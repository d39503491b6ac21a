// Fonts of the scene as QFonts at the size the twips mapping gives them. A font name of the
// line is first mapped to the installed font the line names for it (similar metrics, so the
// captions fit as designed); a family the system still lacks falls back through fontconfig's
// choice for a sans-serif face. The scene keeps the name the control asked for.
#pragma once

#include "rotavist/platform/framework/scene_font.h"

#include <QFont>

#include <map>
#include <string>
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
    // A plain face of the given pixel height for the components' own texts.
    const QFont& uiFont(double pixelHeight, bool bold, int deviceDpi);

    // The family Qt draws a requested family with (the fallback when it is missing).
    static QString drawnFamily(const QString& requested);

private:
    QFont make(const std::string& family, double pixelHeight, bool bold, int deviceDpi);

    using Key = std::tuple<std::string, double, bool, int>;
    std::map<Key, QFont> m_fonts;
    Substitutes m_substitutes; // by lower-case name
};

} // namespace rotavist::qt
