// Pictures loaded headless, kept while their file is unchanged. Every shift change loads the
// footer's pictures again; one stat tells that a file is the one read before, cheaper than
// opening it and reading its header. Pictures change only when a line is re-deployed, so the
// file's times are signal enough here; a file changed in the last moments is not kept.
#pragma once

#include "rotavist/platform/framework/picture_file.h"
#include "rotavist/platform/profile/file_stamp.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace rotavist::platform {

class RememberedPictures {
public:
    // As loadPictureFile, with the same failures; a new object each time.
    std::shared_ptr<PictureFile> load(const std::string& path);

    // Files kept at most; beyond it the memo starts afresh.
    static constexpr std::size_t kMaxFiles = 256;

private:
    struct Kept {
        FileStamp stamp;
        PictureFile::Format format;
        int widthPixels;
        int heightPixels;
    };
    std::unordered_map<std::string, Kept> m_kept;
};

} // namespace rotavist::platform
