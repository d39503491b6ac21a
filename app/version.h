// What `rotavist --version` prints.
#pragma once

#include <string>

namespace rotavist::app {

// "rotavist 0.1", with " (git <revision>)" when built from a git checkout.
std::string versionText();

} // namespace rotavist::app
