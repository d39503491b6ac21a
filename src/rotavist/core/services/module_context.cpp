/*
 * Creates the outside services on first use and keeps them for later calls, along with the
 * module's name.
 */
#include "rotavist/core/services/module_context.h"

#include "rotavist/core/base/failure.h"

namespace rotavist {

PathResolver& ModuleContext::pathResolver() {
    if (!m_pathResolver) {
        auto created = m_platform.createPathResolver();
        if (!created)
            throw standardFailure(err::kObjectNotSet);
        // Stored only once it is known to be non-null, so a failed creation is tried again on the
        // next call.
        m_pathResolver = std::move(created);
    }
    return *m_pathResolver;
}

VariableServer& ModuleContext::variables() {
    if (!m_variables) {
        auto created = m_platform.createVariableServer();
        if (!created)
            throw standardFailure(err::kObjectNotSet);
        m_variables = std::move(created);
    }
    return *m_variables;
}

const std::string& ModuleContext::ownName() {
    if (!m_ownNameKnown) {
        // A failing look-up is tried again next time rather than leaving the source empty.
        try {
            m_ownName = fileStem(m_platform.moduleFileName());
            m_ownNameKnown = true;
        } catch (const std::exception&) {
            m_ownName.clear();
        }
    }
    return m_ownName;
}

// Drops the folder and the last extension: "C:\Panel\Rota.v2.ocx" gives "Rota.v2".
std::string fileStem(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // A dot in first place is not taken as an extension, so ".ini" stays whole instead of becoming
    // empty.
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

} // namespace rotavist
