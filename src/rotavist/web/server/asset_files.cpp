/*
 * Turns a request's relative path into a loaded file with its content type and entity tag. The
 * path is checked twice: first as text, then as the resolved location, because a symbolic link can
 * leave the folder without any odd segment in its name. Each lookup reads the whole file again, so
 * nothing is cached between calls.
 */
#include "rotavist/web/server/asset_files.h"

#include "rotavist/web/server/content_types.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <sys/stat.h>

namespace rotavist::web {

namespace {

// Plain names only: no empty, "." or ".." segment, no backslash, nothing absolute.
bool isPlainRelative(std::string_view path) {
    if (path.empty() || path.front() == '/')
        return false;
    std::size_t start = 0;
    for (;;) {
        // "css/" ends in an empty segment and "a//b" has one in the middle, so both are refused.
        const std::size_t end = path.find('/', start);
        const std::string_view segment = path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (segment.empty() || segment == "." || segment == ".." ||
            segment.find('\\') != std::string_view::npos)
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

// Compares whole path components, so "/srv/assets2/x" is not inside "/srv/assets"; the folder
// itself is not inside either, as no component is left over.
bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    auto fileAt = file.begin();
    for (auto folderAt = folder.begin(); folderAt != folder.end(); ++folderAt, ++fileAt)
        if (fileAt == file.end() || *fileAt != *folderAt)
            return false;
    return fileAt != file.end();
}

} // namespace

AssetFiles::AssetFiles(std::filesystem::path folder) {
    std::error_code error;
    m_folder = std::filesystem::canonical(folder, error);
    if (error)
        m_folder = std::move(folder).lexically_normal();
}

std::optional<AssetFile> AssetFiles::find(std::string_view relative) const {
    if (!isPlainRelative(relative))
        return std::nullopt;
    std::error_code error;
    // Links are followed, but what they reach must still be inside the folder.
    const auto file = std::filesystem::canonical(m_folder / std::string(relative), error);
    if (error || !isInside(file, m_folder))
        return std::nullopt;
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    AssetFile asset;
    asset.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    asset.contentType = contentTypeOf(file);
    std::ostringstream etag;
    // std::hex stays in force for all four numbers, so a size of 4096 appears as 1000.
    etag << '"' << std::hex << info.st_ino << '-' << info.st_size << '-' << info.st_mtim.tv_sec
         << '.' << info.st_mtim.tv_nsec << '"';
    asset.etag = etag.str();
    return asset;
}

} // namespace rotavist::web
