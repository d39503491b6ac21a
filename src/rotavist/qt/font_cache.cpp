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

namespace {
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
} // namespace

void FontCache::setSubstitutes(const Substitutes& substitutes) {
    m_substitutes.clear();
    for (const auto& [name, installed] : substitutes)
        m_substitutes[lower(name)] = installed;
    m_fonts.clear();
}

std::string FontCache::familyFor(const std::string& name) const {
    const auto found = m_substitutes.find(lower(name));
    return found == m_substitutes.end() ? name : found->second;
}

QString FontCache::drawnFamily(const QString& requested) {
    QFont probe;
    probe.setFamilies(QStringList{requested});
    probe.setStyleHint(QFont::SansSerif);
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
    font.setPointSizeF(pixelHeight * kPointsPerInch / (deviceDpi > 0 ? deviceDpi : 96));
    return font;
}

const QFont& FontCache::font(const platform::FontAttributes& attributes, float twipsPerPixelY,
                             int deviceDpi) {
    const double pixels = attributes.size * kTwipsPerPoint / static_cast<double>(twipsPerPixelY);
    const std::string family = familyFor(attributes.name);
    const Key key{family, pixels, attributes.bold, deviceDpi};
    const auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second;
    return m_fonts.emplace(key, make(family, pixels, attributes.bold, deviceDpi)).first->second;
}

const QFont& FontCache::uiFont(double pixelHeight, bool bold, int deviceDpi) {
    const std::string family = familyFor(kUiFamily);
    const Key key{family, pixelHeight, bold, deviceDpi};
    const auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second;
    return m_fonts.emplace(key, make(family, pixelHeight, bold, deviceDpi)).first->second;
}

} // namespace rotavist::qt
