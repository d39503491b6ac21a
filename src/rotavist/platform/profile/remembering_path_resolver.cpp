#include "rotavist/platform/profile/remembering_path_resolver.h"

namespace rotavist::platform {

RememberingPathResolver::RememberingPathResolver(std::filesystem::path root,
                                                 std::unique_ptr<PathResolver> inner)
    : m_root(std::move(root)), m_inner(std::move(inner)) {}

std::string RememberingPathResolver::ResolvePath(const std::string& name) {
    if (const auto found = m_answers.find(name);
        found != m_answers.end() && unchanged(found->second.folders))
        return found->second.path;
    std::string path = m_inner->ResolvePath(name);
    Folders folders = foldersOf(path);
    m_answers.erase(name);
    if (trustworthy(folders)) {
        if (m_answers.size() >= kMaxNames)
            m_answers.clear();
        m_answers.emplace(name, Answer{path, std::move(folders)});
    }
    return path;
}

RememberingPathResolver::Folders RememberingPathResolver::foldersOf(const std::string& path) const {
    Folders folders;
    std::filesystem::path folder = m_root;
    folders.emplace_back(folder.string(), stampOf(folder.string()));
    // The path lies below the root: every component of the rest but the last is a folder.
    const std::filesystem::path below = std::filesystem::path(path).lexically_relative(m_root);
    for (auto component = below.begin(); component != below.end(); ++component) {
        if (std::next(component) == below.end())
            break;
        folder /= *component;
        folders.emplace_back(folder.string(), stampOf(folder.string()));
    }
    return folders;
}

bool RememberingPathResolver::trustworthy(const Folders& folders) {
    for (const auto& [folder, stamp] : folders)
        if (stamp && !settled(*stamp))
            return false;
    return true;
}

bool RememberingPathResolver::unchanged(const Folders& folders) {
    for (const auto& [folder, stamp] : folders)
        if (stampOf(folder) != stamp)
            return false;
    return true;
}

} // namespace rotavist::platform
