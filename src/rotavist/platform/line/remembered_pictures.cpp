/*
 * Answers a repeated picture load from the remembered format and pixel size while the file's stamp
 * is unchanged, and otherwise reads the file and remembers it anew.
 */
#include "rotavist/platform/line/remembered_pictures.h"

namespace rotavist::platform {

std::shared_ptr<PictureFile> RememberedPictures::load(const std::string& path) {
    // Taken before the read: a file rewritten meanwhile differs from it next time.
    const auto stamp = stampOf(path);
    if (const auto found = m_kept.find(path);
        stamp && found != m_kept.end() && found->second.stamp == *stamp) {
        const Kept& kept = found->second;
        return std::make_shared<PictureFile>(path, kept.format, kept.widthPixels,
                                             kept.heightPixels);
    }
    // Dropped before the read, so a load that throws leaves no outdated entry.
    m_kept.erase(path);
    auto picture = loadPictureFile(path);
    if (stamp && settled(*stamp)) {
        // Emptied before the insert, so the map stays within kMaxFiles.
        if (m_kept.size() >= kMaxFiles)
            m_kept.clear();
        m_kept[path] =
            Kept{*stamp, picture->formatKind(), picture->widthPixels(), picture->heightPixels()};
    }
    return picture;
}

} // namespace rotavist::platform
