#include "rotavist/platform/line/machine_topic.h"

#include "rotavist/core/control/variable_names.h"

#include <algorithm>
#include <cstdint>

namespace rotavist::platform {

std::string machineTopic(LinePlatform& platform, const std::string& machine) {
    char topic[256] = {};
    const std::uint32_t length = platform.profileFunctions().GetPrivateProfileStringA(
        names::machineSection(machine).c_str(), names::kTopicEntry, "", topic, sizeof topic,
        names::kKavrinIni);
    return {topic, std::min<std::size_t>(length, sizeof topic - 1)};
}

} // namespace rotavist::platform
