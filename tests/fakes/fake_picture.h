// The picture FakePlatformServices::loadPicture returns: remembers the path it was loaded
// from, so a test can tell which file a control shows.
#pragma once

#include "rotavist/core/outside/automation_object.h"

#include <string>

namespace rotavist::testing {

class FakePicture : public AutomationObject {
public:
    explicit FakePicture(std::string path) : m_path(std::move(path)) {}
    const std::string& path() const { return m_path; }
    std::string typeName() const override { return "Picture"; }

private:
    std::string m_path;
};

} // namespace rotavist::testing
