/*
 * Decodes picture files and keeps the results by path in two maps, plain images and masked copies
 * made from them, with a third map of file stamps that lets load skip an unchanged file. Only load
 * looks at whether the file changed; the image lookups return what is kept and read the disk only
 * on a miss. The pointers handed out point into the maps: a fresh load replaces the plain image in
 * place and removes the path's masked copies, so pointers to those must not be held across it.
 */
#include "rotavist/qt/picture_cache.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/qt/twips.h"

#include <QFileInfo>
#include <QImageReader>

namespace rotavist::qt {

namespace {

QString qtPath(const std::string& path) {
    return QString::fromStdString(path);
}

Failure notFound(const std::string& path) {
    return Failure(err::kFileNotFound, standardDescription(err::kFileNotFound) + " (" + path + ")");
}

} // namespace

QImage PictureCache::forPainting(QImage image) {
    // The formats the backing store blends fastest. A picture without alpha keeps a format
    // without it, which tells the painter that nothing shows through it.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

std::shared_ptr<platform::PictureFile> PictureCache::load(const std::string& path) {
    // Taken before the read: a file rewritten meanwhile differs from it next time.
    const auto stamp = platform::stampOf(path);
    // Without a stamp nothing can be compared, so the file is read again. A hit still returns a
    // new PictureFile; only the decoding is saved.
    if (const auto found = m_loaded.find(path); stamp && found != m_loaded.end() &&
                                                found->second.stamp == *stamp &&
                                                m_images.contains(path)) {
        const Loaded& loaded = found->second;
        return std::make_shared<platform::PictureFile>(path, loaded.format, loaded.widthPixels,
                                                       loaded.heightPixels);
    }
    // Dropped before anything can throw, so a failed load leaves no stamp behind that a later one
    // could match.
    m_loaded.erase(path);
    const QFileInfo info(qtPath(path));
    if (path.empty() || !info.isFile())
        throw notFound(path);
    QImageReader reader(qtPath(path));
    // The content decides, not the file's extension: a GIF named .bmp is loaded as a GIF.
    reader.setDecideFormatFromContent(true);
    // Empty when the file cannot be opened, which is why the chain below asks about readability
    // before calling the picture invalid.
    const QByteArray format = reader.format().toLower();
    platform::PictureFile::Format kind;
    if (format == "bmp")
        kind = platform::PictureFile::Format::Bmp;
    else if (format == "gif")
        kind = platform::PictureFile::Format::Gif;
    else if (!info.isReadable())
        throw notFound(path);
    else
        throw standardFailure(err::kInvalidPicture);
    QImage image = reader.read();
    if (image.isNull())
        throw standardFailure(err::kInvalidPicture);
    auto picture =
        std::make_shared<platform::PictureFile>(path, kind, image.width(), image.height());
    // A picture loaded again may have changed on disk: its masked forms are remade.
    std::erase_if(m_masked, [&path](const auto& entry) { return entry.first.first == path; });
    // Moves the image away, so its width and height had to be taken for the PictureFile first.
    m_images[path] = forPainting(std::move(image));
    // An unsettled stamp is not recorded, so the next load reads the file again.
    if (stamp && platform::settled(*stamp))
        m_loaded[path] = Loaded{*stamp, kind, picture->widthPixels(), picture->heightPixels()};
    return picture;
}

const QImage* PictureCache::image(const std::string& path) {
    const auto found = m_images.find(path);
    if (found != m_images.end())
        return &found->second;
    // Records no stamp, so a later load of this path still reads the file. A failure is not
    // remembered either: each call for an unreadable path tries again.
    QImageReader reader(qtPath(path));
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    return &(m_images[path] = forPainting(std::move(image)));
}

const QImage* PictureCache::maskedImage(const std::string& path, std::int32_t maskColour) {
    const auto key = std::make_pair(path, maskColour);
    const auto found = m_masked.find(key);
    if (found != m_masked.end())
        return &found->second;
    const QImage* plain = image(path);
    if (plain == nullptr)
        return nullptr;
    // A separate copy with straight alpha: premultiplied pixels would have their colours scaled
    // and miss the mask, and the plain image must stay unmasked.
    QImage masked = plain->convertToFormat(QImage::Format_ARGB32);
    // rgb() has full alpha, so each pixel's alpha is filled in before comparing. For mask
    // 0xFF00FF, a pixel 0x80FF00FF becomes 0xFFFF00FF, matches, and is cleared to 0.
    const QRgb mask = qtColour(maskColour).rgb();
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] | 0xFF000000u) == mask)
                line[x] = 0;
    }
    return &(m_masked[key] = forPainting(std::move(masked)));
}

const QImage* PictureCache::image(const AutomationObject* picture) {
    // The cast yields null for a null pointer and for an object of another type, so both end as no
    // image.
    const auto* file = dynamic_cast<const platform::PictureFile*>(picture);
    if (file == nullptr)
        return nullptr;
    return image(file->path());
}

} // namespace rotavist::qt
