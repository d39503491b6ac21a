// The page assets under their folder, looked up by a request's path without ever leaving the
// folder: no "..", no absolute path, no symbolic link that points out of it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rotavist::web {

struct AssetFile {
    std::string body;
    std::string contentType;
    std::string etag; // of its identity, size and modification time
};

class AssetFiles {
public:
    explicit AssetFiles(std::filesystem::path folder);

    // The regular file at relative (percent-decoded already, '/'-separated) under the folder;
    // none for a path that is malformed, leaves the folder or names no readable file.
    std::optional<AssetFile> find(std::string_view relative) const;

private:
    std::filesystem::path m_folder; // canonical
};

} // namespace rotavist::web
