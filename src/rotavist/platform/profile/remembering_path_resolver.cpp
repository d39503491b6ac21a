/*
 * Answers a name from memory while the stamps of the folders on its path are what they were, and
 * otherwise asks the inner resolver and records new stamps. A hit still costs one stamp read for
 * each folder. Names are compared exactly, so two spellings that differ in case have separate
 * answers.
 */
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
    // Must go before the insertion: emplace leaves an existing entry alone, so the outdated answer
    // would stay.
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
    std::string root = m_root.string();
    // The search below starts one past the separator after the root, so the root must not end in
    // one: for /a and /a/b/c.ini the folders are /a and /a/b.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    folders.emplace_back(root, stampOf(root));
    // The path lies below the root: every folder between them, each ending at a separator.
    if (!path.starts_with(root))
        return folders;
    for (std::size_t end = path.find('/', root.size() + 1); end != std::string::npos;
         end = path.find('/', end + 1)) {
        std::string folder = path.substr(0, end);
        auto stamp = stampOf(folder);
        folders.emplace_back(std::move(folder), stamp);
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
