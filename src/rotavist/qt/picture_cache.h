// Pictures through Qt's image readers: the host's picture loader (BMP and GIF; a file that
// cannot be read becomes the Failure that makes the control show its message) and the decoded
// images the painter draws, kept by path.
#pragma once

#include "rotavist/platform/framework/picture_file.h"
#include "rotavist/platform/profile/file_stamp.h"

#include <QImage>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace rotavist::qt {

class PictureCache {
public:
    // Reads and decodes the file and keeps its image; a file whose identity, size and times
    // are those of its last load is not read again. Throws Failure 53 ("File not found (path)")
    // when there is no such file, 481 ("Invalid picture") when it is no BMP or GIF Qt can read.
    std::shared_ptr<platform::PictureFile> load(const std::string& path);

    // The decoded image of a picture path, read now when it was not loaded through this cache;
    // null when it cannot be read.
    const QImage* image(const std::string& path);
    // The same image with every pixel of the mask colour (0xBBGGRR) transparent, as keys draw
    // their pictures.
    const QImage* maskedImage(const std::string& path, std::int32_t maskColour);

    // The image of a picture object the scene holds (a PictureFile), or null.
    const QImage* image(const AutomationObject* picture);

    std::size_t size() const { return m_images.size(); }

private:
    static QImage forPainting(QImage image);

    // What a load read, and the stamp of the file it read.
    struct Loaded {
        platform::FileStamp stamp;
        platform::PictureFile::Format format;
        int widthPixels;
        int heightPixels;
    };

    std::map<std::string, Loaded> m_loaded;
    std::map<std::string, QImage> m_images;
    std::map<std::pair<std::string, std::int32_t>, QImage> m_masked;
};

} // namespace rotavist::qt
