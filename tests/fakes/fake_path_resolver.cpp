/*
 * Looks a name up in the mapped paths, else prefixes it; ResolvePath logs the name before a
 * planned failure can throw.
 */
#include "fake_path_resolver.h"

namespace rotavist::testing {

std::string FakePathResolver::pathOf(const std::string& name) const {
    auto it = m_paths.find(name);
    return it != m_paths.end() ? it->second : m_prefix + name;
}

std::string FakePathResolver::ResolvePath(const std::string& name) {
    m_calls.push_back(name);
    m_failures.onCall();
    return pathOf(name);
}

} // namespace rotavist::testing
