#include "version.h"

#include "rotavist_version.h" // made by cmake/revision.cmake at each build

namespace rotavist::app {

std::string versionText() {
    std::string text = "rotavist " ROTAVIST_VERSION;
    if (*ROTAVIST_REVISION != '\0')
        text += " (git " ROTAVIST_REVISION ")";
    return text;
}

} // namespace rotavist::app
