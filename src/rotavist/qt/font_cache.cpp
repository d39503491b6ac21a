/*
 * Turns font attributes into QFonts and keeps the costly results in three maps: fonts, fitted
 * texts and glyph outlines. Scene fonts and the components' own both go through fontFor, which
 * asks familyFor and make only on a miss. fittedText builds on font and extends the same key with
 * text and width. The getters return references into the maps, so they hold only until the map
 * concerned is cleared.
 */
#include "rotavist/qt/font_cache.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QStringList>

namespace rotavist::qt {

namespace {
constexpr double kPointsPerInch = 72;
constexpr double kTwipsPerPoint = 20;
constexpr const char* kUiFamily = "Lucida Sans Unicode";
} // namespace

namespace {
// Changes ASCII letters only, whatever the locale; the bytes of an accented letter pass through,
// so its two cases stay different names.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
} // namespace

void FontCache::setSubstitutes(const Substitutes& substitutes) {
    m_substitutes.clear();
    // Names that differ only in case share one entry, and the last in the map's order wins.
    for (const auto& [name, installed] : substitutes)
        m_substitutes[lower(name)] = installed;
    // Fonts are keyed by the requested name, not by the family drawn for it, so entries kept here
    // would go on showing the earlier substitute.
    m_fonts.clear();
    m_fitted.clear();
    m_outlines.clear();
}

std::string FontCache::familyFor(const std::string& name) const {
    const auto found = m_substitutes.find(lower(name));
    return found == m_substitutes.end() ? name : found->second;
}

QString FontCache::drawnFamily(const QString& requested) {
    QFont probe;
    probe.setFamilies(QStringList{requested});
    probe.setStyleHint(QFont::SansSerif);
    // QFontInfo tells the family actually matched, where QFont::family() would only repeat the
    // request.
    return QFontInfo(probe).family();
}

QFont FontCache::make(const std::string& family, double pixelHeight, bool bold, int deviceDpi) {
    QFont font;
    const QString requested = QString::fromStdString(family);
    // Qt asks fontconfig for the closest face when the family is missing; the style hint makes
    // that a sans-serif one, as the HMI's faces are.
    if (QFontDatabase::hasFamily(requested))
        font.setFamilies(QStringList{requested});
    else
        font.setFamilies(QStringList{requested, QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    font.setBold(bold);
    // The height is turned into points for the device's own resolution: 16 pixels at 96 dpi are 16
    // × 72 / 96 = 12 points. A dpi of zero or less counts as 96.
    font.setPointSizeF(pixelHeight * kPointsPerInch / (deviceDpi > 0 ? deviceDpi : 96));
    return font;
}

namespace {
double pixelsOf(const platform::FontAttributes& attributes, float twipsPerPixelY) {
    // A 12 point font at 15 twips per pixel is 12 × 20 / 15 = 16 pixels high. The divisor must not
    // be zero.
    return attributes.size * kTwipsPerPoint / static_cast<double>(twipsPerPixelY);
}
} // namespace

FontCache::Key FontCache::keyOf(const platform::FontAttributes& attributes, float twipsPerPixelY,
                                int deviceDpi) const {
    return Key{attributes.name, pixelsOf(attributes, twipsPerPixelY), attributes.bold, deviceDpi};
}

const QFont& FontCache::fontFor(const KeyView& key) {
    // The map's std::less<> compares a KeyView with the stored Keys directly, so a hit copies no
    // name.
    const auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second;
    const auto& [name, pixels, bold, dpi] = key;
    const std::string named(name);
    return m_fonts.emplace(Key{named, pixels, bold, dpi}, make(familyFor(named), pixels, bold, dpi))
        .first->second;
}

const QFont& FontCache::font(const platform::FontAttributes& attributes, float twipsPerPixelY,
                             int deviceDpi) {
    return fontFor(
        KeyView{attributes.name, pixelsOf(attributes, twipsPerPixelY), attributes.bold, deviceDpi});
}

const FittedText& FontCache::fittedText(const platform::FontAttributes& attributes,
                                        float twipsPerPixelY, const QString& text, int width,
                                        const QPaintDevice* device) {
    const int dpi = device ? device->logicalDpiY() : 96;
    FittedKey key{keyOf(attributes, twipsPerPixelY, dpi), text, width};
    const auto found = m_fitted.find(key);
    if (found != m_fitted.end())
        return found->second;
    // Clearing ends every reference returned so far, so a caller must be done with one result
    // before asking for a new text.
    if (m_fitted.size() >= kMaxFitted)
        m_fitted.clear();
    FittedText fitted =
        fitText(font(attributes, twipsPerPixelY, dpi), text, width, device, &m_figures);
    return m_fitted.emplace(std::move(key), std::move(fitted)).first->second;
}

const QPainterPath& FontCache::textOutline(const QFont& font, const QString& text,
                                           const QPointF& at) {
    // The point is compared exactly, so a caption moved by a fraction of a pixel gets an outline
    // of its own.
    OutlineKey key{font.key(), text, at.x(), at.y()};
    const auto found = m_outlines.find(key);
    if (found != m_outlines.end())
        return found->second;
    if (m_outlines.size() >= kMaxFitted)
        m_outlines.clear();
    QPainterPath outline;
    outline.addText(at, font, text);
    return m_outlines.emplace(std::move(key), std::move(outline)).first->second;
}

const QFont& FontCache::uiFont(double pixelHeight, bool bold, int deviceDpi) {
    // The family passes through the substitutes like a name from the scene.
    return fontFor(KeyView{kUiFamily, pixelHeight, bold, deviceDpi});
}

} // namespace rotavist::qt
