// The context of one module (the shared library that holds the control): the state every
// control instance in one host shares, and the platform they run on. A host
// makes one and hands it to every control it creates; a test makes a fresh one.
#pragma once

#include "rotavist/core/outside/path_resolver.h"
#include "rotavist/core/outside/platform_services.h"
#include "rotavist/core/outside/variable_server.h"
#include "rotavist/core/services/error_report_state.h"
#include "rotavist/core/services/ini_reader_state.h"
#include "rotavist/core/services/resolution_state.h"

#include <memory>
#include <string>

namespace rotavist {

class ModuleContext {
public:
    explicit ModuleContext(PlatformServices& platform, char decimalPoint = '.')
        : m_platform(platform), m_decimalPoint(decimalPoint) {}
    ModuleContext(const ModuleContext&) = delete;
    ModuleContext& operator=(const ModuleContext&) = delete;

    PlatformServices& platform() { return m_platform; }
    // The host's number format: the decimal point of number-to-text conversions.
    char decimalPoint() const { return m_decimalPoint; }

    ErrorReportState& errorReports() { return m_errorReports; }
    IniReaderState& iniReader() { return m_iniReader; }
    ResolutionState& resolution() { return m_resolution; }

    // Created on first use and kept; throws the platform's Failure when creation fails (and
    // tries again on the next use).
    PathResolver& pathResolver();
    VariableServer& variables();

    // The module's own name (its file name without directory and extension); the
    // source of the failures the control raises itself. Empty when it cannot be found.
    const std::string& ownName();

private:
    PlatformServices& m_platform;
    char m_decimalPoint;
    ErrorReportState m_errorReports;
    IniReaderState m_iniReader;
    ResolutionState m_resolution;
    std::shared_ptr<PathResolver> m_pathResolver;
    std::shared_ptr<VariableServer> m_variables;
    std::string m_ownName;
    bool m_ownNameKnown = false;
};

// The file name without directory and extension; both / and \ separate directories.
std::string fileStem(const std::string& path);

} // namespace rotavist
