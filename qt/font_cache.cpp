/*
 * Turns font requests into QFonts and keeps them for reuse. font() first converts points to pixels
 * through the twips scale, while uiFont() takes pixels directly; both then look in one map and
 * call make() on a miss. Entries are not removed, and a std::map does not move its nodes, so a
 * returned reference holds as long as the cache.
 */
#include "rotavist/qt/font_cache.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace rotavist::qt {

namespace {
constexpr double kPointsPerInch = 72;
constexpr double kTwipsPerPoint = 20;
constexpr const char* kUiFamily = "Lucida Sans Unicode";
} // namespace

QString FontCache::drawnFamily(const QString& requested) {
    QFont probe;
    probe.setFamilies(QStringList{requested});
    probe.setStyleHint(QFont::SansSerif);
    // QFontInfo reports the face that was matched, whereas QFont::family() would repeat the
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
    // Qt scales points by the device's dpi, so this is the inverse: 16 pixels at 96 dpi are 12
    // points. A dpi of 0 or less counts as 96.
    font.setPointSizeF(pixelHeight * kPointsPerInch / (deviceDpi > 0 ? deviceDpi : 96));
    return font;
}

const QFont& FontCache::font(const platform::FontAttributes& attributes, float twipsPerPixelY,
                             int deviceDpi) {
    // 12 points at 15 twips per pixel are 12 × 20 ÷ 15 = 16 pixels.
    const double pixels = attributes.size * kTwipsPerPoint / static_cast<double>(twipsPerPixelY);
    const Key key{attributes.name, pixels, attributes.bold, deviceDpi};
    const auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second;
    return m_fonts.emplace(key, make(attributes.name, pixels, attributes.bold, deviceDpi))
        .first->second;
}

const QFont& FontCache::uiFont(double pixelHeight, bool bold, int deviceDpi) {
    const Key key{kUiFamily, pixelHeight, bold, deviceDpi};
    const auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second;
    return m_fonts.emplace(key, make(kUiFamily, pixelHeight, bold, deviceDpi)).first->second;
}

} // namespace rotavist::qt
