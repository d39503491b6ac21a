// Recording fake of the path resolver: a name maps to an explicit path set with map(), else
// to prefix() + name (default prefix "C:\Program Files\Talvor\", the module's directory).
// calls() lists the names asked for, in order; failures() fails the Nth call or every call.
#pragma once

#include "failure_plan.h"
#include "rotavist/core/outside/path_resolver.h"

#include <map>
#include <string>
#include <vector>

namespace rotavist::testing {

class FakePathResolver : public PathResolver {
public:
    static constexpr const char* kDefaultPrefix = "C:\\Program Files\\Talvor\\";

    void setPrefix(std::string prefix) { m_prefix = std::move(prefix); }
    const std::string& prefix() const { return m_prefix; }
    void map(const std::string& name, std::string path) { m_paths[name] = std::move(path); }

    const std::vector<std::string>& calls() const { return m_calls; }
    FailurePlan& failures() { return m_failures; }

    // The path a name resolves to, without logging or failing (for building expectations).
    std::string pathOf(const std::string& name) const;

    std::string ResolvePath(const std::string& name) override;

private:
    std::string m_prefix = kDefaultPrefix;
    std::map<std::string, std::string> m_paths;
    std::vector<std::string> m_calls;
    FailurePlan m_failures;
};

} // namespace rotavist::testing
