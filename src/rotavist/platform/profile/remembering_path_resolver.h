// Resolved names kept while the folders they run through are unchanged. Resolving a name may
// list folders to match it without regard to case, and every shift change resolves the
// footer's eleven pictures again; a folder's stamp changes whenever an entry in it is added,
// removed or renamed, so one stat per folder tells whether the answer still holds. An answer
// through a folder changed in the last moments is not kept.
#pragma once

#include "rotavist/core/outside/path_resolver.h"
#include "rotavist/platform/profile/file_stamp.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rotavist::platform {

class RememberingPathResolver : public PathResolver {
public:
    // inner resolves names to paths below root.
    RememberingPathResolver(std::filesystem::path root, std::unique_ptr<PathResolver> inner);

    // The inner resolver's answer; a name it refuses is asked again every time.
    std::string ResolvePath(const std::string& name) override;

    // Names kept at most; beyond it the memo starts afresh, so odd names cannot grow it.
    static constexpr std::size_t kMaxNames = 256;

private:
    using Folders = std::vector<std::pair<std::string, std::optional<FileStamp>>>;
    struct Answer {
        std::string path;
        Folders folders; // root and every folder between it and the path, with their stamps
    };
    Folders foldersOf(const std::string& path) const;
    static bool unchanged(const Folders& folders);
    // Folders changed only just now might change again unseen (see settled()).
    static bool trustworthy(const Folders& folders);

    std::filesystem::path m_root;
    std::unique_ptr<PathResolver> m_inner;
    std::unordered_map<std::string, Answer> m_answers;
};

} // namespace rotavist::platform
